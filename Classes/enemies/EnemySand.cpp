/*
 * Sets up a plain enemy whose only trait is its body size.
 */
#include "Classes/enemies/EnemySand.h"

EnemySand::EnemySand() { setRect(WIDTH, HEIGHT); }
