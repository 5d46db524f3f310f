/*
 * Defines the out-of-line virtual destructor of the dashboard row base.
 */
#include "Scenes/Dashboard/QRVLearningDashboardAble.h"

QRVLearningDashboardAble::~QRVLearningDashboardAble() = default;
