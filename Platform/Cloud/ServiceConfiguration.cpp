/*
 * Supplies the two fixed administrator identifiers returned as the default list.
 */
#include "Platform/Cloud/ServiceConfiguration.h"

namespace platform::cloud {

QStringList ServiceConfiguration::defaultAdministratorIDs() {
    return {QStringLiteral("Qe4TnRb7YcLw0KxVa9SjHm3UoFz5"), QStringLiteral("Xn6BvPq1WdKs8ZrTy2GhLc5JfMa0")};
}

} // namespace platform::cloud
