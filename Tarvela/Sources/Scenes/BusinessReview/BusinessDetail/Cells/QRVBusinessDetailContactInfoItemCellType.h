#pragma once

// Which contact a contact row of the detail screen shows (QRVBusinessDetailContactInfoItemTableViewCell::
// CellType), in the order the rows come.
enum class QRVBusinessDetailContactInfoItemCellType { phone, email, website, address };
