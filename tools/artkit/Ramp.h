#pragma once
// Colour ramps for any colour type: the colour at a position along stops.
#include <cstddef>
#include <vector>

namespace artkit {

// `stops` (members At and Colour) sorted by position; between two of them
// `mix(a, b, fraction)`, beyond the ends the end colours.
template <typename Stop, typename Blend>
auto RampAt(const std::vector<Stop>& stops, decltype(Stop::At) t, Blend mix) -> decltype(Stop::Colour)
{
    if (t <= stops.front().At)
        return stops.front().Colour;
    for (std::size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].At)
            return mix(stops[i - 1].Colour, stops[i].Colour, (t - stops[i - 1].At) / (stops[i].At - stops[i - 1].At));
    return stops.back().Colour;
}

} // namespace artkit
