/*
 * Shows a paged diary over the paused level and gives the metal pipe after a reading that included
 * the pipe page. readNewspaper() leads to showBook(), the book's finish callback to hideBook(),
 * and a short delay from there to addWeaponPipe(). diaryBook marks a diary as open, and
 * pipePageShown carries the decision about the gift from opening to closing.
 */
#include "Classes/story/LevelTCMainBunker.h"

#include "Classes/data/Lang.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/story/StoryRewardBox.h"
#include "Classes/ui/Book.h"
#include "framework/analytics/EventTracker.h"
#include "framework/audio/MediaMap.h"
#include "framework/scene/Delayer.h"

namespace {

const std::vector<std::string> kPagesEn = {
    "\n\n\n                  Diary",
    "I have been in this prison for a week. The guards say the ghosts came because of us.",
    "Every night I hear them in the tunnel. Nobody believes me.",
    "I scratch a line on the wall for each day. The wall is getting full.",
    "*20 years later*\n\nI am old now. The tunnel is still there, behind the cabinet.",
    "The boy who brings my food says the village forgot about me.",
    "*The next winter*\n\nThe ghosts are louder. They are looking for something.",
    "*One year later*\n\nIf someone reads this: the ghosts fear water.",
    "Take care of the village. I could not."};
// Must have as many pages as the English list, nine now, because showBook() measures both
// languages against kPagesEn.
const std::vector<std::string> kPagesId = {
    "\n\n\n                  Buku Harian",
    "Sudah seminggu aku berada di penjara ini. Para penjaga bilang hantu-hantu datang karena kami.",
    "Setiap malam aku mendengar mereka di terowongan. Tidak ada yang percaya padaku.",
    "Aku menggores satu garis di dinding untuk setiap hari. Dindingnya hampir penuh.",
    "*20 tahun kemudian*\n\nAku sudah tua. Terowongan itu masih ada, di balik lemari.",
    "Anak yang membawakan makananku bilang desa sudah melupakanku.",
    "*Musim dingin berikutnya*\n\nHantu-hantu makin ribut. Mereka mencari sesuatu.",
    "*Setahun kemudian*\n\nKalau ada yang membaca ini: hantu takut air.",
    "Jagalah desa ini. Aku tidak bisa."};
constexpr const char* kPipePageEn =
    "Oh yeah, because you have read this book, I gave you my favorite weapon when I was young";
constexpr const char* kPipePageId =
    "Oh iya, karena kamu mau membaca buku ini, aku beri kamu senjata favoritku waktu masih muda dulu";

}  // namespace

std::vector<std::string> LevelTCMainBunker::diaryPages() {
    const bool indonesian = Lang::getInstance()->getLang() == 1;
    std::vector<std::string> pages = indonesian ? kPagesId : kPagesEn;
    // The extra page goes last, so the promise of the weapon is read just before it is given.
    if (!getWeapon(Weapon::METAL_PIPE)) pages.push_back(indonesian ? kPipePageId : kPipePageEn);
    return pages;
}

void LevelTCMainBunker::readNewspaper(Newspaper*) { showBook(); }

void LevelTCMainBunker::showBook() {
    // One diary at a time: a further newspaper is ignored while a book is open.
    if (diaryBook) return;
    const std::vector<std::string> pages = diaryPages();
    // With the pipe page there are 10 pages, and 10 > 9 gives true; without it 9 > 9 gives false.
    pipePageShown = pages.size() > kPagesEn.size();
    Book* book = Book::create(static_cast<int>(getWidth()), static_cast<int>(getHeight()), pages);
    // The pause comes only after this check, so a book that could not be made does not leave the
    // level paused.
    if (!book) return;
    diaryBook = book;
    pauseLevel(false, false, true);
    book->setPosition(getWidth() / 2, getHeight() / 2);
    book->setCallback([this](engine::Node* node, int code, int) {
        if (code == Book::CODE_FINISHED && node == diaryBook) hideBook();
    });
    addOverlayChild(book);
    if (MediaMap* media = MediaMap::getInstance()) media->playMusic(DIARY_MUSIC, true);
}

void LevelTCMainBunker::hideBook() {
    if (!diaryBook) return;
    // hideBook() is reached from the book's own callback, so the book is removed later, not at
    // once.
    removeLater(diaryBook);
    diaryBook = nullptr;
    resumeLevel();
    if (!pipePageShown) return;
    // Cleared before the delay is set, so one reading leads to one gift.
    pipePageShown = false;
    DelayerCallbackEntry* entry = getDelayer()->addDelay(PIPE_DELAY, [this] { addWeaponPipe(); });
    // Lets the short delay run out even if the level is paused again meanwhile.
    entry->runOnPause = true;
}

void LevelTCMainBunker::addWeaponPipe() {
    // Ownership is checked again because the pages were chosen earlier, when the book opened.
    if (getWeapon(Weapon::METAL_PIPE)) return;
    StoryRewardBox::show(this, TEXT_GOT_PIPE, "images/items_weapon_pipe_big.png");
    addWeapon(Weapon::METAL_PIPE, 0);
    saveWeapons();
    Kerno::EventTracker::getInstance()->trackEvent("got_weapon_metal_pipe", 1);
    // The pipe is already in the stored weapons when this save is requested.
    call(LevelEvent::SAVE, -1);
}
