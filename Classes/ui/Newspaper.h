// A newspaper on a wall: a sign with a logo, a headline and an article.
#pragma once

#include <string>

#include "Classes/ui/Sign.h"

class Newspaper : public Sign {
public:
    Newspaper(const std::string& name, float width, float height);

    void setTitle(const std::string& title) { title_ = title; }
    const std::string& getTitle() const { return title_; }
    void setLogo(const std::string& logo) { logo_ = logo; }
    const std::string& getLogo() const { return logo_; }
    /// Kept without leading and trailing blanks.
    void setContent(const std::string& content);
    const std::string& getContent() const { return content_; }

protected:
    std::string title_;
    std::string logo_;
    std::string content_;
};
