#include "Classes/hero/PickableData.h"

PickableData::PickableData() = default;

PickableData::PickableData(int itemId) : id(itemId) {}
