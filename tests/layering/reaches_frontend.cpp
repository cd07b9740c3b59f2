// Built as a script is: the frontend is out of its reach.
#include "frontend/renderer.h"
