// A low passage the hero must crawl through.
#pragma once

#include "framework/physics/Entity.h"

class Crawl : public Entity {
public:
    /// Size in px.
    Crawl(float width, float height);
};
