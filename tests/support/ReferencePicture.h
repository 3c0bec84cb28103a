// The pictures that screen tests compare the view with: PNG files in tests/game/reference, drawn
// by `make references` and reviewed by eye before they are committed.
#pragma once

#include <QImage>
#include <QRect>
#include <string>

class BView;

// The reference picture `name` (tests/game/reference/`name`.png) as QImage::Format_RGB32; null
// when there is none.
QImage ReferencePicture(const std::string& name);

// "" when the part `area` of the view's picture is the reference picture `name`; otherwise what
// differs. Under `make references` (KESTROLAN_WRITE_REFERENCES set) it writes that part as the
// reference first.
std::string DiffersFromReference(const BView& view, const QRect& area, const std::string& name);
