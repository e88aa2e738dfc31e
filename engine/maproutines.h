// The built-in routine that reloads the tile animation.
#pragma once

namespace kolma {

void enforceanimationroutine();  // ENFORCEANIMATION

}  // namespace kolma
