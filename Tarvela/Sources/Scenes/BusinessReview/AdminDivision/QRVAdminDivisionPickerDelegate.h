#pragma once

#include <memory>

class QRVDistrict;
class QRVProvince;
class QRVWard;

// Told of every choice made in a division header, "-" (none) included.
class QRVAdminDivisionPickerDelegate {
public:
    virtual ~QRVAdminDivisionPickerDelegate() = default;
    virtual void didChangeProvince(const std::shared_ptr<QRVProvince>& province) = 0;
    virtual void didChangeDistrict(const std::shared_ptr<QRVDistrict>& district) = 0;
    virtual void didChangeWard(const std::shared_ptr<QRVWard>& ward) = 0;
};
