#pragma once
// Mahogany with horizontal grain, as the windows' backgrounds are made of.
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <cstdint>
#include <vector>

#include "tools/artkit/Drawing.h"

namespace artkit {

// Evenly spaced from deep red-brown to a warm light tone.
extern const std::vector<Stop> kMahogany;

struct Wood {
    std::uint32_t Seed = 0;
    float RingFrequency = 0.085f; // per logical pixel across the grain
    float Tone = 0.5f;            // mean brightness along the ramp
    float Figure = 0;             // a rippled figure across the grain
    std::vector<Stop> Ramp = kMahogany;
    // The light is full around its centre and falls by `Falloff` towards
    // the rim of the ellipse and beyond.
    QPointF LightCentre{};
    QSizeF LightRadii{1, 1};
    float Falloff = 0.4f;
    // A brighter patch of lacquer sheen; none when `Sheen` is 0.
    QPointF SheenCentre{};
    QSizeF SheenRadii{1, 1};
    float Sheen = 0;
    // Rows (logical pixels, From inclusive) lit by a further factor.
    struct Band {
        float From, To, Light;
    };
    std::vector<Band> Bands{};
};

// Paints the whole picture; `scale` device pixels make one logical pixel.
void PaintWood(QImage& image, int scale, const Wood& wood);

} // namespace artkit
