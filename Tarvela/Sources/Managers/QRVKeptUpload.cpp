/*
 * Derives how long a kept upload serves from the cloud services' upload grant.
 */
#include "Managers/QRVKeptUpload.h"

#include "Platform/Cloud/CloudServices.h"

double QRVKeptUpload::servesSeconds() {
    const platform::cloud::CloudServices* services = platform::cloud::CloudServices::shared();
    return services ? services->configuration().uploadGrantSeconds / 2 : 0;
}
