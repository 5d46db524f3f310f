#pragma once

#include "Platform/Cloud/QueryIndex.h"

#include <vector>

// The document database's indexes, deployed with the team's rules: the only queries the service answers
// (any other is refused as needing an index), and the only fields it keys. Each serves a read of the app's
// screens or of the rules themselves; the managers' tests run every one of those reads against these.
namespace QRVServiceIndexes {

std::vector<platform::cloud::QueryIndex> declared();

} // namespace QRVServiceIndexes
