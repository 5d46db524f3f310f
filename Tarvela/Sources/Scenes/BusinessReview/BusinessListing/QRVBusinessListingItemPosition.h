#pragma once

// Where a listing row sits in its run of listings, which decides its separator lines
// (QRVBusinessListingItemTableViewCell::ItemPosition).
enum class QRVBusinessListingItemPosition { first, middle, end };
