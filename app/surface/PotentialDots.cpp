// The dots of a surface for the potential program, and the refusal of a surface beyond its limit.
#include "app/surface/PotentialDots.h"

#include "app/surface/SurfaceSet.h"
#include "app/surface/VZKCommand.h"

namespace {

// 289898 as "289,898".
std::string GroupThousands(size_t n) {
    std::string digits = std::to_string(n), grouped;
    for (size_t k = 0; k < digits.size(); ++k) {
        if (k > 0 && (digits.size() - k) % 3 == 0)
            grouped += ',';
        grouped += digits[k];
    }
    return grouped;
}

} // namespace

std::string PotentialDots::FromGrid(const CMarchingCubes& grid, std::vector<float>& dots) {
    dots.clear();
    const std::vector<CPoint3f> points = CSurfaceSet::GetGridDots(grid);
    // The program would stop at its limit only after its whole setup; saying so before it starts
    // spares the wait and tells what helps.
    if (points.size() > static_cast<size_t>(CVZKCommand::MAX_SURFACE_DOTS))
        return "Cannot compute the surface potentials: the surface has " + GroupThousands(points.size()) +
               " points, and the potential calculation takes at most " +
               GroupThousands(CVZKCommand::MAX_SURFACE_DOTS) +
               ".\nA lower voxel count in Display options > Sizes gives fewer points.";
    dots.resize(points.size() * 3);
    for (size_t k = 0; k < points.size(); ++k)
        points[k].Get(dots.data() + 3 * k);
    return std::string();
}
