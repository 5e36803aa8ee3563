#pragma once

namespace platform {

// How a menu item shows: text, text with a picture, check item, separator.
enum class MenuStyle { Plain = 0, Picture = 1, Check = 2, Separator = 3 };

} // namespace platform
