#include "Classes/ui/Newspaper.h"

Newspaper::Newspaper(const std::string& name, float width, float height) : Sign(name, width, height) {}
