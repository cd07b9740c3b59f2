#include "app/desktop_system.h"

#include <SDL.h>


namespace farm {

void DesktopSystem::openStoreLink(StoreLink link) {
  const std::string& address = links_.address(link);
  const std::string role(storeLinkRole(link));
  // Only web pages: anything else handed to the system could start a program.
  if (!isWebAddress(address)) {
    if (log_) log_("store link '" + role + "' has no https:// address configured; nothing opened");
    return;
  }
  if (SDL_OpenURL(address.c_str()) != 0 && log_)
    log_("store link '" + role + "' (" + address + ") could not be opened: " + SDL_GetError());
}

}  // namespace farm
