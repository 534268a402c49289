#include "Classes/objects/Gate2.h"

Gate2::Gate2(float height, int id) : Gate(height, id) {}
