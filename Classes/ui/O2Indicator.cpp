#include "Classes/ui/O2Indicator.h"

O2Indicator* O2Indicator::create() {
    auto* gauge = new O2Indicator();
    gauge->init();
    gauge->autorelease();
    return gauge;
}
