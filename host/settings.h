// The user's settings: the ten flags of VupaSettings and the translation keys, read and written
// through the process-wide Defaults, with the settings-changed notification on every change.
#pragma once

#include <functional>
#include <string>

namespace zelvan {

struct VupaSettings {
  bool vni = false;         // "method.vni": VNI when true, Telex when false
  bool autoLang = true;     // "opt.autoLang": keep foreign words as typed
  bool spell = true;        // "opt.spell": spelling repairs and corrections
  bool oldTone = false;     // "opt.oldTone": old tone placement (òa, ùy)
  bool viEnabled = true;    // "viEnabled": Vietnamese input on
  bool learn = true;        // "opt.learn": learn from corrections
  bool updateCheck = true;  // "opt.updateCheck": check for program updates
  bool shorthand = false;   // "opt.shorthand": expand shorthand
  bool punct = true;        // "opt.punct": sentence punctuation and capitalisation
  bool suggest = true;      // "opt.suggest": Tab suggestion for ambiguous words

  bool operator==(const VupaSettings &) const = default;
};

namespace VupaSettingsStore {

// Registers the defaults of the ten flags; called once at start-up before any read.
void registerDefaults();
// Reads the ten flags afresh (nothing is cached).
VupaSettings current();
// Writes all ten flags in one step; false when they could not be made lasting (logged).
bool save(const VupaSettings &settings);
// Reads the current settings, lets change modify them, saves all ten flags and posts the
// settings-changed notification, even when nothing changed.
bool updateSettings(const std::function<void(VupaSettings &)> &change);
// False after a save of the flags failed, until one succeeds: the values in use then last only
// as long as the program runs, and the menu says so.
bool saved();

// Translation keys, read one by one with their own defaults.
std::string mtMy();     // "mt.my", default "vi"; never written by the program
std::string mtOther();  // "mt.other", default "en"
void setMtOther(const std::string &code);
bool trAuto();  // "tr.auto", default false
void setTrAuto(bool on);
double trAutoDelay();  // "tr.autoDelay": 0.2, 0.35 or 0.6 seconds; anything else reads 0.35
void setTrAutoDelay(double seconds);

// The engine's method: 1 for VNI, 0 for Telex.
int engineMethod(const VupaSettings &settings);
// The engine's option bits; learning is off while secure input is on.
unsigned engineOptions(const VupaSettings &settings, bool secure);

}  // namespace VupaSettingsStore
}  // namespace zelvan
