/*
 * Sets up a sign with the newspaper board and trims the article before storing it.
 */
#include "Classes/ui/Newspaper.h"

#include "Classes/app/Util.h"

Newspaper::Newspaper(const std::string& name, float width, float height) : Sign(name, width, height) {
    setBoard("newspaper_board.png");
}

void Newspaper::setContent(const std::string& content) { content_ = Util::trim(content); }
