/*
 * Adds just a defaulted constructor; the behaviour comes from Entity.
 */
#include "Classes/ui/ItemVideo.h"

ItemVideo::ItemVideo() = default;
