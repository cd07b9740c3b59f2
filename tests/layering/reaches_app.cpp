// Built as a script is: the app is out of its reach.
#include "app/game_session.h"
