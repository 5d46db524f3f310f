#pragma once

// Marker of the row descriptor types. A screen keeps its rows as untyped values (std::any) and recognises
// them by matching against its own descriptor type first, then QRVCellHelperGeneral for the shared rows.
class QRVCellHelperProtocol {};
