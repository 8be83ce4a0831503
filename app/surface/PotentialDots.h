// The dots one run of the potential program gets from a surface: exactly those the dot file holds
// (the grid's crossed edges with a normal, in dot order), refused as a whole when there are more
// than one run of the program takes.
#pragma once

#include <string>
#include <vector>

class CMarchingCubes;

namespace PotentialDots {

// The dots of grid that the dot file gets (CSurfaceSet::GetGridDots), three floats each, into dots.
// Returns an empty text when one run of the program takes them all; otherwise the message that
// refuses the surface, saying how many points it has and what gives fewer (dots is then empty).
// The count is that of the dots written, so the refusal and the dot file cannot differ.
std::string FromGrid(const CMarchingCubes& grid, std::vector<float>& dots);

} // namespace PotentialDots
