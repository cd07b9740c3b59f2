// Built as a script is: the engine is out of its reach.
#include "engine/core/game.h"
