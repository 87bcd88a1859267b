#pragma once
// The thirty reward pictures, in the order the player unlocks them.
#include <functional>
#include <vector>

#include "tools/picgen/Canvas.h"

namespace picgen {

struct Scene {
    const char* Title;
    int Width;
    int Height;
    void (*Draw)(Canvas&);
};

const std::vector<Scene>& AllScenes();

// A function of x sampled once per quarter pixel, for skylines and ridges that
// every pixel of a column asks for.
class Profile {
public:
    Profile(int width, const std::function<double(double)>& f);
    double operator()(double x) const;

private:
    std::vector<double> v_;
};

// Stars in a cell grid: cheap for every pixel, the same on every run.
double StarField(double x, double y, double cell, double density, std::uint32_t seed);

// Scenes, grouped by kind in their source files.
void AlpineDawn(Canvas&);
void GemStillLife(Canvas&);
void MandelbrotValley(Canvas&);
void Kaleidoscope(Canvas&);
void Aurora(Canvas&);
void Underwater(Canvas&);
void StainedGlass(Canvas&);
void JuliaSpirals(Canvas&);
void DesertMoon(Canvas&);
void Lighthouse(Canvas&);
void MistyForest(Canvas&);
void MountainLake(Canvas&);
void RingedPlanet(Canvas&);
void SpiralGalaxy(Canvas&);
void Marbles(Canvas&);
void AutumnTree(Canvas&);
void NewtonBasins(Canvas&);
void StarTiles(Canvas&);
void CityNight(Canvas&);
void Sunflower(Canvas&);
void Volcano(Canvas&);
void CoralReef(Canvas&);
void CrystalCave(Canvas&);
void RainbowMeadow(Canvas&);
void Balloons(Canvas&);
void Snowflake(Canvas&);
void Lyapunov(Canvas&);
void PeacockFeather(Canvas&);
void SunsetSail(Canvas&);
void LotusPond(Canvas&);

} // namespace picgen
