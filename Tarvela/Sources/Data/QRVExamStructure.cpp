/*
 * Gives, for each licence class of the 600-question bank, the ordered topic slices a random mock
 * exam draws from. Each slice names one question type and how many questions to take from it, and
 * the counts of a class sum to its exam size. The older bank, and any licence not listed, gets no
 * slices.
 */
#include "Data/QRVExamStructure.h"

#include <initializer_list>
#include <utility>

namespace {

// Every slice draws from a single topic; the specialQuestion slice is the exam's one critical question.
std::vector<QRVExamStructure> slices(std::initializer_list<std::pair<QRVQuestionType, int>> rows) {
    std::vector<QRVExamStructure> result;
    result.reserve(rows.size());
    // Each row becomes a slice whose topic list holds just that one type.
    for (const auto& [type, count] : rows)
        result.push_back({{type}, count});
    return result;
}

} // namespace

std::vector<QRVExamStructure> QRVExamStructure::structures(QRVQuestionBank bank, QRVLicenseType license) {
    using T = QRVQuestionType;
    // Every other bank returns here, before the licence is looked at.
    if (bank != QRVQuestionBank::bank600)
        return {};
    switch (license.value()) {
    case QRVLicenseType::motoA1:
    case QRVLicenseType::motoA3:
    case QRVLicenseType::motoA4:
        // These three classes share one layout: 1+8+1+1+7+7 = 25 questions.
        return slices({{T::specialQuestion, 1},
                       {T::khaiNiemQuyTac, 8},
                       {T::vanHoaDaoDuc, 1},
                       {T::kyThuatLaiXe, 1},
                       {T::bienBao, 7},
                       {T::saHinh, 7}});
    case QRVLicenseType::motoA2:
        // Adds one cauTaoSuaChua question and takes one fewer saHinh: 1+8+1+1+1+7+6 = 25.
        return slices({{T::specialQuestion, 1},
                       {T::khaiNiemQuyTac, 8},
                       {T::vanHoaDaoDuc, 1},
                       {T::kyThuatLaiXe, 1},
                       {T::cauTaoSuaChua, 1},
                       {T::bienBao, 7},
                       {T::saHinh, 6}});
    case QRVLicenseType::otoB1:
        // 1+8+1+1+1+9+9 = 30 questions.
        return slices({{T::specialQuestion, 1},
                       {T::khaiNiemQuyTac, 8},
                       {T::vanHoaDaoDuc, 1},
                       {T::kyThuatLaiXe, 1},
                       {T::cauTaoSuaChua, 1},
                       {T::bienBao, 9},
                       {T::saHinh, 9}});
    case QRVLicenseType::otoB2:
        // The first layout with nghiepVuVanTai and two kyThuatLaiXe questions: 1+9+1+1+2+1+10+10 =
        // 35.
        return slices({{T::specialQuestion, 1},
                       {T::khaiNiemQuyTac, 9},
                       {T::nghiepVuVanTai, 1},
                       {T::vanHoaDaoDuc, 1},
                       {T::kyThuatLaiXe, 2},
                       {T::cauTaoSuaChua, 1},
                       {T::bienBao, 10},
                       {T::saHinh, 10}});
    case QRVLicenseType::otoC:
        // Same topics as otoB2, with more signs and scenes: 1+9+1+1+2+1+14+11 = 40.
        return slices({{T::specialQuestion, 1},
                       {T::khaiNiemQuyTac, 9},
                       {T::nghiepVuVanTai, 1},
                       {T::vanHoaDaoDuc, 1},
                       {T::kyThuatLaiXe, 2},
                       {T::cauTaoSuaChua, 1},
                       {T::bienBao, 14},
                       {T::saHinh, 11}});
    case QRVLicenseType::otoD:
    case QRVLicenseType::otoE:
    case QRVLicenseType::otoF:
        // One layout for the three classes: 1+9+1+1+2+1+16+14 = 45 questions.
        return slices({{T::specialQuestion, 1},
                       {T::khaiNiemQuyTac, 9},
                       {T::nghiepVuVanTai, 1},
                       {T::vanHoaDaoDuc, 1},
                       {T::kyThuatLaiXe, 2},
                       {T::cauTaoSuaChua, 1},
                       {T::bienBao, 16},
                       {T::saHinh, 14}});
    }
    // Reached by a licence value that no case lists, which gets no slices at all.
    return {};
}
