#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace platform {

// The web page a person means by an address as typed ("tarvela.vn", "http://tarvela.vn/a"): http or https
// with a host, https when no scheme is given; none for anything else (mail, files, scripts, no host).
std::optional<QUrl> webAddressOfTypedText(const QString& typed);

} // namespace platform
