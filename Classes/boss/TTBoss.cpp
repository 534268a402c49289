/*
 * Sets up the boss map's rules sign with its fixed name and size.
 */
#include "Classes/boss/TTBoss.h"

TTBoss::TTBoss() : Newspaper(NAME, SIZE, SIZE) {}
