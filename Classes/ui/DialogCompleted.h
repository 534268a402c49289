// A `Dialog` titled "Completed" with one "Ok" button reporting 0.
#pragma once

#include "Classes/ui/Dialog.h"

class DialogCompleted : public Dialog {
public:
    static DialogCompleted* create(Callback callback);

private:
    DialogCompleted() = default;
};
