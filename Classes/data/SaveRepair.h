// Start-up repair of the saved weapon and equipment lists: adding a weapon
// does not look for one of the same kind, so a list can gain a second
// record of a kind. The application runs this at every launch, before the
// sound maps are read.
#pragma once

#include <string>

class SaveRepair {
public:
    /// Drops every record whose kind (first field) appeared earlier, in the
    /// weapon list and then the equipment list; a list is stored again, and
    /// the save flushed, only when something was dropped. Returns whether
    /// anything was.
    static bool checkDoubledData();

    /// `list` without the records that repeat an earlier record's kind; the
    /// kept records stay unchanged. `changed` tells whether one was dropped.
    static std::string dropRepeatedKinds(const std::string& list, bool* changed);
};
