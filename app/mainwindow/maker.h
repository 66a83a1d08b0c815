#pragma once
// The maker's texts: the About box's notice of rights, address and telephone lines, and the web
// address that the About box and the Help menu open. Kept in this one place.

namespace mainwindow::maker {

inline constexpr const char* kName = "Quorin Computer Corp.";
inline constexpr const char* kRights = "Copyright (C) 2003-2009 Quorin Computer Corp.";
inline constexpr const char* kRights2 = "All rights reserved.";
inline constexpr const char* kAddress1 = "1 Instrument Way";
inline constexpr const char* kAddress2 = "Springfield";
inline constexpr const char* kPhone = "Tel: +1 555 0100  Fax: +1 555 0101";
inline constexpr const char* kWebAddress = "https://www.example.com/";
inline constexpr const char* kManual = "manual.htm"; // the manual, in the start directory

} // namespace mainwindow::maker
