/*
 * Maps each display target to its background and text colour fields in the settings through member
 * pointers, and keeps a pending choice per target. The Agenda background is written to the
 * settings at once when a colour is applied, and putBack restores its starting value; the other
 * backgrounds and all text colours are held until keep() stores them.
 */
#include "labo/core/colours/ColourChoice.h"

#include <iterator>

namespace labo::colours {

namespace {

// Pointers to members, so one accessor reads or writes any target's fields on a given settings
// object.
struct Fields {
    int16_t common::VsIni::*r, common::VsIni::*g, common::VsIni::*b;
    int32_t common::VsIni::*text;
};

Fields fields(Target t) {
    using V = common::VsIni;
    switch (t) {
    case Target::Agenda: return {&V::ZoneGriseeR, &V::ZoneGriseeV, &V::ZoneGriseeB, &V::PoliceAgenda};
    case Target::Laboratories: return {&V::FondLaboR, &V::FondLaboV, &V::FondLaboB, &V::PoliceLabo};
    case Target::Today: return {&V::FondRVJourR, &V::FondRVJourV, &V::FondRVJourB, &V::PoliceRVJour};
    // History falls through to the return below, which also covers any value outside the enum.
    case Target::History: break;
    }
    return {&V::FondHistoR, &V::FondHistoV, &V::FondHistoB, &V::PoliceHisto};
}

void store(common::VsIni &s, Target t, Rgb c) {
    const Fields f = fields(t);
    s.*f.r = int16_t(c.r);
    s.*f.g = int16_t(c.g);
    s.*f.b = int16_t(c.b);
}

} // namespace

int32_t CouleurPolice(int index) {
    // Packs red, green and blue into one integer as r + 256 g + 65536 b: yellow (255, 255, 0)
    // gives 65535.
    constexpr auto number = [](int r, int g, int b) { return int32_t(r + 256 * g + 65536 * b); };
    constexpr int32_t colours[] = {number(0, 0, 0), number(0, 0, 255), number(255, 0, 0), number(255, 255, 0),
                                   number(255, 255, 255)};
    // An index outside the table gives 0, the same value as black.
    return index >= 0 && index < int(std::size(colours)) ? colours[index] : 0;
}

Rgb background(const common::VsIni &s, Target t) {
    const Fields f = fields(t);
    return {s.*f.r, s.*f.g, s.*f.b};
}

int32_t textColour(const common::VsIni &s, Target t) { return s.*fields(t).text; }

ColourChoice::ColourChoice(common::VsIni &settings)
    : settings_(settings), fullDaysAtStart_(background(settings, Target::Agenda)) {
    for (Target t : Targets) {
        background_[size_t(t)] = background(settings, t);
        text_[size_t(t)] = textColour(settings, t);
    }
}

Rgb ColourChoice::presentBackground(Target t) const {
    // The Agenda value is read back from the settings, since apply writes it there directly.
    return t == Target::Agenda ? background(settings_, t) : background_[size_t(t)];
}

void ColourChoice::apply(Target t, Rgb mix) {
    if (t != Target::Agenda) {
        background_[size_t(t)] = mix;
        return;
    }
    for (int *c : {&mix.r, &mix.g, &mix.b})
        if (*c == 0)
            *c = 1;
    store(settings_, t, mix);
}

void ColourChoice::keep() {
    for (Target t : Targets) {
        // The Agenda background is skipped because apply has already stored it; text colours are
        // written for every target.
        if (t != Target::Agenda)
            store(settings_, t, background_[size_t(t)]);
        settings_.*fields(t).text = text_[size_t(t)];
    }
}

void ColourChoice::putBack() { store(settings_, Target::Agenda, fullDaysAtStart_); }

} // namespace labo::colours
