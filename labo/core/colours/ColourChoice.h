#pragma once
// The colours the user chooses for the agenda's full days and for the three
// lists of the main window: what each target holds, the five text colours,
// and the choice being made, previewed, kept or put back.
#include "common/SettingsFiles.h"

#include <array>
#include <cstdint>

namespace labo::colours {

// By the index of the dialog's option buttons.
enum class Target { Agenda = 0, Laboratories = 1, Today = 2, History = 3 };
inline constexpr std::array<Target, 4> Targets{Target::Agenda, Target::Laboratories, Target::Today,
                                               Target::History};

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

// The text colour of an option of the dialog (black, blue, red, yellow,
// white), as a colour number; black for any other index.
int32_t CouleurPolice(int index);

// What the settings hold for a target: the agenda's full days or the list's
// background, and the text colour.
Rgb background(const common::VsIni &settings, Target t);
int32_t textColour(const common::VsIni &settings, Target t);

class ColourChoice {
public:
    // Takes working copies of the settings' list colours and keeps the full
    // days' colour as it is now.
    explicit ColourChoice(common::VsIni &settings);

    // What the dialog shows as the present colour of a target: the settings'
    // full days, the working copy of a list.
    Rgb presentBackground(Target t) const;
    int32_t workingText(Target t) const { return text_[size_t(t)]; }
    void setWorkingText(Target t, int32_t colour) { text_[size_t(t)] = colour; }

    // "&Appliquer": the full days take the mix at once (a component 0 becomes
    // 1), a list's working background takes it as it is.
    void apply(Target t, Rgb mix);
    // "&OK": the working list colours and the four text colours into the settings.
    void keep();
    // "&Annuler": the full days' colour back as it was.
    void putBack();

private:
    common::VsIni &settings_;
    Rgb fullDaysAtStart_;
    std::array<Rgb, 4> background_;  // the lists' working copies; the agenda's is not used
    std::array<int32_t, 4> text_;
};

} // namespace labo::colours
