#pragma once

#include <QString>
#include <QStringList>

namespace platform::social {

// What a Facebook login hands the app: the token text, the person it stands for and what it allows.
struct FacebookAccessToken {
    QString tokenString;
    QString userID;
    QStringList permissions;
};

} // namespace platform::social
