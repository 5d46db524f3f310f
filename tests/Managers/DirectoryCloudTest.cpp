// The directory's cloud operations against the service stand-in: the public page read with its filters,
// order and cursor, the one-listing and own-listing reads, the submission with its uploads, the review
// statistics, and the review reads and writes.
#include "CloudManagersTestSupport.h"
#include "Data/QRVDistrict.h"
#include "Data/QRVProvince.h"
#include "Data/QRVWard.h"
#include "Managers/QRVBusiness.h"
#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVReview.h"
#include "Managers/QRVUser.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/Cloud/FileStore.h"
#include "Platform/Foundation/MainQueue.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QThread>

#include <atomic>

#include <sys/syscall.h>
#include <unistd.h>

namespace cloud = platform::cloud;
using cloud::Fields;

namespace {

// Timestamps at a fixed base plus the given seconds, in microseconds, so a larger argument always
// sorts later; it is used for the listings' updateAt and createAt.
cloud::Timestamp at(qint64 seconds) {
    return cloud::Timestamp::fromMicroseconds(1700000000000000LL + seconds * 1000000LL);
}

// updateAt and createAt are the same time, and the owner defaults to "owner", who is never the
// signed-in person in these tests.
Fields listing(qint64 province, qint64 district, qint64 ward, qint64 status, double rank, qint64 updated,
               const QString& owner = "owner") {
    return {{"userID", owner},        {"name", "Trường"},        {"provinceID", province},
            {"districtID", district}, {"wardID", ward},          {"publishStatus", status},
            {"rankScore", rank},      {"updateAt", at(updated)}, {"createAt", at(updated)}};
}

// Whether a thread of this process sleeps (waits on a lock or a condition) rather than runs: the sign that a
// call waits for work on other threads rather than goes on. Where the system does not tell, it is taken to.
bool sleeps(pid_t thread) {
    // On Linux each thread has a stat file named after its kernel thread ID; if the file cannot be
    // opened, the thread is taken to be sleeping, so the waiting loop that calls this cannot spin
    // forever.
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(thread));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = stat.readAll();
    // The name sits in parentheses and may itself hold ')', so the last one is used: in "4321
    // (pool (x)) S 1 ...", name+1 is the space and name+2 is the state letter 'S'.
    const qsizetype name = fields.lastIndexOf(')'); // the state follows the thread's name
    // A line too short to have a state letter is also taken as sleeping; any letter other than 'S'
    // (such as 'R' for running) means the thread is not waiting.
    return name < 0 || fields.size() < name + 3 || fields[name + 2] == 'S';
}

class DirectoryCloudTest : public CloudManagersTest {
protected:
    // One shape for both kinds of call: record is filled by the one-record reads and writes, list
    // by the list reads.
    template <typename Record> struct Answer {
        bool arrived = false;
        bool success = false;
        std::shared_ptr<Record> record;
        std::vector<std::shared_ptr<Record>> list;
    };

    // Runs a list read (given its completion) until it answers.
    template <typename Record, typename Call> Answer<Record> many(Call call) {
        Answer<Record> answer;
        // A missing list leaves list empty, so a failure and an empty page look alike here and
        // only success tells them apart.
        call([&](bool ok, std::optional<std::vector<std::shared_ptr<Record>>> list) {
            answer.arrived = true;
            answer.success = ok;
            if (list)
                answer.list = *list;
        });
        // The completion writes to a local through a reference, so the completion must arrive
        // before returning; if waitFor times out, the failure is recorded and the partial answer
        // is still returned.
        EXPECT_TRUE(waitFor([&] { return answer.arrived; }));
        return answer;
    }

    // The same for a read or write of one record.
    template <typename Record, typename Call> Answer<Record> one(Call call) {
        Answer<Record> answer;
        call([&](bool ok, std::shared_ptr<Record> record) {
            answer.arrived = true;
            answer.success = ok;
            answer.record = std::move(record);
        });
        EXPECT_TRUE(waitFor([&] { return answer.arrived; }));
        return answer;
    }

    // getBusinesses with a page size of 8 unless one is given; a null division leaves that filter
    // off, and a null cursor starts at the top.
    Answer<QRVBusiness> page(const QRVProvince* province, const QRVDistrict* district, const QRVWard* ward,
                             const QRVBusiness* after, int limit = 8) {
        return many<QRVBusiness>([&](auto done) {
            QRVDataProviderManager::getBusinesses(province, district, ward, after, limit, done);
        });
    }

    Answer<QRVReview> reviews(const QRVBusiness* business, const QRVCloudRecordProtocol* after,
                              int limit = 8) {
        return many<QRVReview>(
            [&](auto done) { QRVDataProviderManager::getReviews(business, after, limit, done); });
    }

    static QStringList ids(const std::vector<std::shared_ptr<QRVBusiness>>& list) {
        QStringList found;
        for (const auto& b : list)
            found << b->documentID.value_or("?");
        return found;
    }

    // Read through the console, which bypasses the access rules, to see exactly what was stored.
    Fields stored(const QString& collection, const QString& id) {
        cloud::DocumentSnapshot snapshot;
        services->console().get(collection, id, snapshot);
        return snapshot.data();
    }

    // A listing of a newly signed-in owner, not yet submitted.
    std::shared_ptr<QRVBusiness> ownersNewListing() {
        signIn("fb-owner", "Chủ trường");
        auto business = std::make_shared<QRVBusiness>();
        business->user = QRVUser::currentUser();
        business->userID = QRVUser::currentFirUser()->uid();
        business->name = "Thầy Đức";
        business->provinceID = 1;
        return business;
    }

    // A review by the signed-in person for the given listing, with no documentID; addReview
    // assigns one.
    std::shared_ptr<QRVReview> myReview(const QString& businessID, qint64 rating, const QString& content) {
        auto review = std::make_shared<QRVReview>();
        review->user = QRVUser::currentUser();
        review->userID = QRVUser::currentFirUser()->uid();
        review->businessID = businessID;
        review->rating = rating;
        review->content = content;
        return review;
    }
};

TEST_F(DirectoryCloudTest, ThePublicPageFiltersByDivisionAndRanksTheEnabledListings) {
    // Only status 1 is listed: hnOff (status 2) and hnWaiting (status 11) never appear, even
    // though their rank of 2.0 is the highest.
    ASSERT_FALSE(services->console().set("Businesses", {{"hn1", listing(1, 6, 5, 1, 0.9, 10)},
                                                        {"hn2", listing(1, 6, 6, 1, 1.4, 5)},
                                                        {"hn3", listing(1, 1, 1, 1, 0.9, 20)},
                                                        {"hnOff", listing(1, 6, 5, 2, 2.0, 30)},
                                                        {"hnWaiting", listing(1, 6, 5, 11, 2.0, 30)},
                                                        {"dn1", listing(48, 492, 19, 1, 0.2, 40)}}));
    QRVProvince hanoi;
    hanoi.provinceID = 1;
    QRVDistrict dongDa;
    dongDa.districtID = 6;
    QRVWard vanMieu;
    vanMieu.wardID = 5;
    struct Case {
        const char* label;
        const QRVProvince* province;
        const QRVDistrict* district;
        const QRVWard* ward;
        QStringList expected;
    };
    // The order is by rankScore and then by latest updateAt: hn2 (1.4), then hn3 and hn1 (both
    // 0.9, updated at 20 and at 10), then dn1 (0.2). Province 1 drops dn1 (province 48), district
    // 6 drops hn3 (district 1), and ward 5 drops hn2 (ward 6).
    const Case cases[] = {
        {"the whole country, best ranked then latest updated",
         nullptr,
         nullptr,
         nullptr,
         {"hn2", "hn3", "hn1", "dn1"}},
        {"one province", &hanoi, nullptr, nullptr, {"hn2", "hn3", "hn1"}},
        {"one district", &hanoi, &dongDa, nullptr, {"hn2", "hn1"}},
        {"one ward", &hanoi, &dongDa, &vanMieu, {"hn1"}},
        {"a ward alone", nullptr, nullptr, &vanMieu, {"hn1"}},
    };
    for (const Case& c : cases) {
        const auto answer = page(c.province, c.district, c.ward, nullptr);
        EXPECT_TRUE(answer.success) << c.label;
        EXPECT_EQ(ids(answer.list), c.expected) << c.label;
    }
    // The log reports how many listings a read returned; the whole-country page returned 4.
    EXPECT_TRUE(home.logLines().contains("DOCUMENTSTORE --> Get Business --> 4"));

    // Pages of two, each after the last listing of the one before; a cursor the program built starts over.
    const auto first = page(nullptr, nullptr, nullptr, nullptr, 2);
    ASSERT_EQ(ids(first.list), QStringList({"hn2", "hn3"}));
    // The second page resumes after hn3, the cursor taken from the end of the first page.
    EXPECT_EQ(ids(page(nullptr, nullptr, nullptr, first.list.back().get(), 2).list),
              QStringList({"hn1", "dn1"}));
    QRVBusiness built;
    // A listing built by the program has no snapshot, so as a cursor it starts again from hn2.
    EXPECT_EQ(ids(page(nullptr, nullptr, nullptr, &built, 2).list), QStringList({"hn2", "hn3"}));

    services->documents().switches().failNextCall();
    EXPECT_FALSE(page(nullptr, nullptr, nullptr, nullptr).success);
}

TEST_F(DirectoryCloudTest, OneListingAndTheOwnersOwnListing) {
    ASSERT_FALSE(services->console().set(
        "Businesses", {{"pub", listing(1, 6, 5, 1, 1, 1)}, {"theirsWaiting", listing(1, 6, 5, 11, 1, 1)}}));
    // getBusiness succeeds on a published listing and gives it back with its identifier.
    auto found = one<QRVBusiness>([](auto done) { QRVDataProviderManager::getBusiness("pub", done); });
    EXPECT_TRUE(found.success);
    ASSERT_TRUE(found.record);
    EXPECT_EQ(found.record->documentID, "pub");
    // A document that does not exist, or one the caller may not read, is a failure without a record.
    for (const char* id : {"nothing", "theirsWaiting", ""}) {
        const auto missing =
            one<QRVBusiness>([&](auto done) { QRVDataProviderManager::getBusiness(id, done); });
        EXPECT_FALSE(missing.success) << id;
        EXPECT_FALSE(missing.record) << id;
    }

    // With no uid there is no listing to look for, and the call fails instead of answering "none".
    EXPECT_FALSE(one<QRVBusiness>([](auto done) {
                     QRVDataProviderManager::getMyBusiness(std::nullopt, done);
                 }).success);
    const QString me = signIn("fb-owner", "Chủ trường")->uid();
    auto mine = [&] {
        return one<QRVBusiness>([&](auto done) { QRVDataProviderManager::getMyBusiness(me, done); });
    };
    ASSERT_FALSE(services->console().set("Businesses", "mineOff", listing(1, 6, 5, 2, 0, 1, me)));
    // A status-2 listing of one's own is not returned: the read succeeds but has no record.
    const auto onlyDisabled = mine();
    EXPECT_TRUE(onlyDisabled.success);
    EXPECT_FALSE(onlyDisabled.record);
    ASSERT_FALSE(
        services->console().set("Businesses", {{"mineRejected", listing(1, 6, 5, 12, 0, 50, me)},
                                               {"mineWaitingOld", listing(1, 6, 5, 11, 0, 10, me)},
                                               {"mineWaitingNew", listing(1, 6, 5, 11, 0, 20, me)}}));
    // mineRejected (status 12) was updated last, at 50, yet is not the answer; of the two
    // status-11 listings, the one updated later (at 20 against 10) is.
    EXPECT_EQ(mine().record->documentID, "mineWaitingNew");
}

TEST_F(DirectoryCloudTest, ASubmissionUploadsItsPicturesThenAddsOrEditsTheListing) {
    // The profile picture is uploaded first, and its path and URL are written into the listing
    // before the document is added.
    auto business = ownersNewListing();
    QPixmap profile(400, 300);
    profile.fill(Qt::darkGreen);

    const auto added = one<QRVBusiness>([&](auto done) {
        QRVDataProviderManager::submitBusiness(false, business, profile, std::nullopt, done);
    });
    ASSERT_TRUE(added.success);
    // The completion hands back the same shared object, filled in place with documentID, createAt
    // and the picture fields.
    EXPECT_EQ(added.record, business);
    ASSERT_TRUE(business->documentID);
    EXPECT_TRUE(business->createAt);
    ASSERT_TRUE(business->avatarPath && business->avatarURL);
    EXPECT_TRUE(business->avatarPath->startsWith("BusinessProfileImages/"));
    EXPECT_TRUE(services->files().fileOf(*business->avatarURL));
    // No certificate picture was given, so there is no certificate path.
    EXPECT_FALSE(business->certificatePath);
    Fields doc = stored("Businesses", *business->documentID);
    // A new submission is stored with status 11, whatever the record held.
    EXPECT_EQ(doc.at("publishStatus").integer(), 11);
    EXPECT_EQ(doc.at("avatarPath").text(), business->avatarPath);
    EXPECT_TRUE(
        home.logLines().contains("DOCUMENTSTORE --> Create business success " + *business->documentID));

    // An edit without pictures writes at once; moderation sees it again.
    ASSERT_FALSE(services->console().update("Businesses", *business->documentID, {{"publishStatus", 1}}));
    // The console set the listing to status 1; the edit stores status 11 again and keeps the
    // owner's userID.
    business->name = "Thầy Trần Minh Đức";
    ASSERT_TRUE(one<QRVBusiness>([&](auto done) {
                    QRVDataProviderManager::submitBusiness(true, business, std::nullopt, std::nullopt, done);
                }).success);
    doc = stored("Businesses", *business->documentID);
    EXPECT_EQ(doc.at("name").text(), "Thầy Trần Minh Đức");
    EXPECT_EQ(doc.at("publishStatus").integer(), 11);
    EXPECT_EQ(doc.at("userID").text(), business->userID);

    // A failed upload writes nothing.
    const auto before = documents("Businesses").size();
    // A copy with its identifier cleared is submitted as a new listing; the file store is made to
    // fail, so the certificate upload fails and no document is added.
    auto another = std::make_shared<QRVBusiness>(*business);
    another->documentID.reset();
    services->files().switches().failNextCall();
    const auto failed = one<QRVBusiness>([&](auto done) {
        QRVDataProviderManager::submitBusiness(false, another, std::nullopt, profile, done);
    });
    EXPECT_FALSE(failed.success);
    EXPECT_FALSE(failed.record);
    EXPECT_EQ(documents("Businesses").size(), before);

    // Nothing to write, or nowhere to write it.
    EXPECT_FALSE(one<QRVBusiness>([&](auto done) {
                     // A null listing fails, and so does an edit of a listing that has no
                     // documentID.
                     QRVDataProviderManager::submitBusiness(false, nullptr, std::nullopt, std::nullopt, done);
                 }).success);
    auto unsaved = std::make_shared<QRVBusiness>();
    EXPECT_FALSE(one<QRVBusiness>([&](auto done) {
                     QRVDataProviderManager::submitBusiness(true, unsaved, std::nullopt, std::nullopt, done);
                 }).success);
}

// A listing's pictures are encoded on the program's own pool, whose end (before the application's) waits for
// them: quitting while they are encoded lets the encode finish first, never post to an application being
// destroyed. The encode is held until the quit has begun and waits for it (the quitting thread sleeps), or
// has gone on without it: a quit that does not wait never finds it done.
TEST_F(DirectoryCloudTest, QuittingWaitsForTheListingsPicturesBeingEncoded) {
    auto business = ownersNewListing();
    QPixmap profile(1600, 1200);
    profile.fill(Qt::darkGreen);
    // The kernel thread ID of the test's thread, which is the one that waits while the pool ends;
    // the stat files are named by this ID.
    const auto quittingThread = pid_t(::syscall(SYS_gettid));
    QSemaphore started;
    QSemaphore quitting;
    std::atomic<bool> lookedAfterTheQuit = false;
    std::atomic<bool> encoded = false;
    // Replaces the shared encoder hook for this test only; quality is passed on to the JPEG save.
    QRVDataProviderManager::pictureEncoder = [&](const QImage& image, int quality) {
        started.release();
        // The encode starts, tells the test, then holds until the test has released the quit
        // semaphore, right before the pool is destroyed.
        quitting.acquire();
        // It then keeps going only once the quitting thread is seen asleep, inside the pool's end
        // waiting for it, or once the test has already made its check. An end that does not wait
        // therefore finishes before encoded is set.
        while (!lookedAfterTheQuit && !sleeps(quittingThread))
            QThread::yieldCurrentThread();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", quality);
        encoded = true;
        return bytes;
    };
    bool answered = false;
    {
        // The pool lives only inside this block, so leaving the block is the quit whose wait is
        // being checked.
        platform::mainqueue::BackgroundPool pool;
        QRVDataProviderManager::submitBusiness(
            false, business, profile, std::nullopt,
            [&answered](bool, std::shared_ptr<QRVBusiness>) { answered = true; });
        started.acquire();
        // Plenty of permits, so no encode started by this submission can block on the semaphore
        // after this point.
        quitting.release(1000);
    }
    // encoded is read before lookedAfterTheQuit is set; the flag only frees an encode that is
    // still spinning after the result has been taken.
    const bool encodedWhenTheQuitEnded = encoded;
    lookedAfterTheQuit = true;
    EXPECT_TRUE(encodedWhenTheQuitEnded);
    // The submission still answers afterwards, once the encode is done.
    EXPECT_TRUE(waitFor([&] { return answered; }));
    // Cleared so that no later submission in the process calls this lambda, whose captured locals
    // no longer exist.
    QRVDataProviderManager::pictureEncoder = nullptr;
}

// Pictures a submission leaves nowhere are not kept: a save that fails removes what it uploaded and gives the
// record its own pictures back; a stored edit removes the pictures it replaced.
TEST_F(DirectoryCloudTest, ASubmissionKeepsNoPictureThatNoListingShows) {
    signIn("fb-owner", "Chủ trường");
    auto business = std::make_shared<QRVBusiness>();
    business->user = QRVUser::currentUser();
    business->userID = QRVUser::currentFirUser()->uid();
    business->name = "Thầy Đức";
    QPixmap green(400, 300), blue(400, 300), red(400, 300);
    green.fill(Qt::darkGreen);
    blue.fill(Qt::darkBlue);
    red.fill(Qt::darkRed);
    // The file store keeps its files under its root folder; pictures() names them the way
    // avatarPath and certificatePath do, so the lists can be compared directly.
    const QDir folder(QDir(services->files().root()).filePath("BusinessProfileImages"));
    auto pictures = [&] {
        QStringList names;
        for (const QString& name : folder.entryList(QDir::Files))
            names << "BusinessProfileImages/" + name;
        return names;
    };
    auto submit = [&](bool editing, const std::optional<QPixmap>& profile,
                      const std::optional<QPixmap>& certificate) {
        return one<QRVBusiness>([&](auto done) {
                   QRVDataProviderManager::submitBusiness(editing, business, profile, certificate, done);
               })
            .success;
    };
    // The same pixmap is used for both pictures, and it still gives two stored files, one per
    // path.
    ASSERT_TRUE(submit(false, green, green));
    const auto firstAvatar = business->avatarPath;
    const auto firstAvatarURL = business->avatarURL;
    const auto certificate = business->certificatePath;
    ASSERT_TRUE(firstAvatar && certificate);
    EXPECT_EQ(pictures().size(), 2);
    EXPECT_TRUE(pictures().contains(*firstAvatar) && pictures().contains(*certificate));

    struct Case {
        const char* name;
        std::function<void()> failure;
    };
    // One case where the document write is refused, and one where the service is offline; in both,
    // the blue upload has already happened before the write fails.
    const std::vector<Case> failures = {
        {"the edit is refused", [&] { services->documents().switches().failNextCall(); }},
        {"the service is offline for the edit", [&] { services->documents().switches().setOffline(true); }},
    };
    for (const auto& c : failures) {
        c.failure();
        EXPECT_FALSE(submit(true, blue, std::nullopt)) << c.name;
        // Back online before checking, so the next case and the stored edit start from a working
        // service.
        services->documents().switches().setOffline(false);
        // The uploaded blue picture is removed after the answer has come, so the check waits until
        // only the two original files are left; the record must also have its first avatar path
        // and URL back.
        EXPECT_TRUE(waitFor([&] { return pictures().size() == 2; })) << c.name;
        EXPECT_TRUE(pictures().contains(*firstAvatar) && pictures().contains(*certificate)) << c.name;
        EXPECT_EQ(business->avatarPath, firstAvatar) << c.name;
        EXPECT_EQ(business->avatarURL, firstAvatarURL) << c.name;
    }

    // A stored edit: the new picture replaces the old one, the certificate stays.
    ASSERT_TRUE(submit(true, blue, std::nullopt));
    ASSERT_NE(business->avatarPath, firstAvatar);
    EXPECT_TRUE(waitFor([&] { return !pictures().contains(*firstAvatar); }));
    EXPECT_EQ(pictures().size(), 2);
    EXPECT_TRUE(pictures().contains(*business->avatarPath) && pictures().contains(*certificate));
    EXPECT_EQ(stored("Businesses", *business->documentID).at("avatarPath").text(), business->avatarPath);

    // A new listing whose second upload fails leaves nothing of its first.
    auto another = std::make_shared<QRVBusiness>(*business);
    another->documentID.reset();
    const QStringList before = pictures();
    services->files().switches().failNextCall();
    // Red is given for both pictures; with the file store made to fail, the listing is not saved,
    // every file goes back to the list from before, and the avatarPath copied from business is
    // restored.
    EXPECT_FALSE(one<QRVBusiness>([&](auto done) {
                     QRVDataProviderManager::submitBusiness(false, another, red, red, done);
                 }).success);
    EXPECT_TRUE(waitFor([&] { return pictures() == before; }));
    EXPECT_EQ(another->avatarPath, business->avatarPath);
}

TEST_F(DirectoryCloudTest, ReviewsAreOnePerPersonAndTheServiceCountsThem) {
    ASSERT_FALSE(services->console().set("Businesses", "pub", listing(1, 6, 5, 1, 0, 1)));
    // A record made from a snapshot with empty fields: it carries the identifier "pub" and nothing
    // else.
    const auto pub = std::make_shared<QRVBusiness>(
        cloud::DocumentSnapshot("Businesses", "pub", std::make_shared<Fields>()));
    signIn("fb-learner", "Lan");
    const QString me = QRVUser::currentFirUser()->uid();

    const auto review = myReview("pub", 4, "Thầy dạy kỹ.");
    const auto added = one<QRVReview>([&](auto done) { QRVDataProviderManager::addReview(review, done); });
    ASSERT_TRUE(added.success);
    // The review's identifier is the listing's identifier, an underscore and the person's uid, so
    // each person has only one review per listing.
    EXPECT_EQ(review->documentID, "pub_" + me);
    EXPECT_TRUE(home.logLines().contains("DOCUMENTSTORE --> Create review success pub_" + me));
    // A second first review of the same listing is refused; the person rewrites the one there is.
    EXPECT_FALSE(one<QRVReview>([&](auto done) {
                     QRVDataProviderManager::addReview(myReview("pub", 1, "x"), done);
                 }).success);
    // getMyReview finds that review by the listing and the uid; it is then rated again and saved
    // with updateReview.
    const auto own =
        one<QRVReview>([&](auto done) { QRVDataProviderManager::getMyReview(pub.get(), me, done); });
    ASSERT_TRUE(own.record);
    own.record->user = QRVUser::currentUser();
    own.record->rating = 5;
    ASSERT_TRUE(
        one<QRVReview>([&](auto done) { QRVDataProviderManager::updateReview(own.record, done); }).success);
    EXPECT_EQ(stored("Reviews", "pub_" + me).at("rating").integer(), 5);

    // The service counts the published reviews, whatever the statistics sent.
    ASSERT_FALSE(services->console().set("Reviews", {{"pub_other",
                                                      {{"userID", "other"},
                                                       {"businessID", "pub"},
                                                       {"rating", 2},
                                                       {"publishStatus", 1},
                                                       {"createAt", at(1)}}},
                                                     {"pub_hidden",
                                                      {{"userID", "hidden"},
                                                       {"businessID", "pub"},
                                                       {"rating", 1},
                                                       {"publishStatus", 2},
                                                       {"createAt", at(2)}}}}));
    // The count sent is ignored. The service counts status 1 reviews only: the person's own (now
    // 5) and pub_other (2) make a count of 2, a total of 7 and an average of 3.5, while pub_hidden
    // (status 2) is left out.
    pub->reviewCount = 50;
    ASSERT_TRUE(one<QRVBusiness>([&](auto done) {
                    QRVDataProviderManager::updateBusinessReviewInfos(pub, done);
                }).success);
    const Fields counted = stored("Businesses", "pub");
    EXPECT_EQ(counted.at("reviewCount").integer(), 2);
    EXPECT_EQ(counted.at("reviewTotalScore").integer(), 7);
    EXPECT_EQ(counted.at("reviewAvg").doubleValue(), 3.5);

    // The list: enabled reviews only, newest first, paged after a cursor.
    const auto firstPage = reviews(pub.get(), nullptr, 1);
    ASSERT_EQ(firstPage.list.size(), 1u);
    EXPECT_EQ(firstPage.list[0]->documentID, "pub_" + me);
    const auto secondPage = reviews(pub.get(), firstPage.list[0].get(), 1);
    ASSERT_EQ(secondPage.list.size(), 1u);
    EXPECT_EQ(secondPage.list[0]->documentID, "pub_other");
    EXPECT_TRUE(reviews(pub.get(), secondPage.list[0].get(), 1).list.empty());

    QRVBusiness unsaved;
    // A listing with no documentID, or no listing at all, fails the review read.
    EXPECT_FALSE(reviews(&unsaved, nullptr).success);
    EXPECT_FALSE(reviews(nullptr, nullptr).success);
    const QRVBusiness unreviewed(
        cloud::DocumentSnapshot("Businesses", "unreviewed", std::make_shared<Fields>()));
    const auto nobody =
        one<QRVReview>([&](auto done) { QRVDataProviderManager::getMyReview(&unreviewed, me, done); });
    // A listing nobody has reviewed gives success with no record, unlike a failure.
    EXPECT_TRUE(nobody.success);
    EXPECT_FALSE(nobody.record);
    // The read takes reviews in any state, so it is the person's own only.
    EXPECT_FALSE(one<QRVReview>([&](auto done) {
                     QRVDataProviderManager::getMyReview(pub.get(), "someoneElse", done);
                 }).success);
}

// Web addresses (https or http) are allowed, and so are files inside the file store's root. A
// local file elsewhere, a path that climbs out of the root with "..", another scheme, or no
// address at all are refused.
TEST_F(DirectoryCloudTest, PictureAddressesAreWebAddressesOrTheFileStoresOwn) {
    const QString stored = QDir(services->files().root()).filePath("BusinessProfileImages/a.jpg");
    struct Case {
        std::optional<QUrl> url;
        bool allowed;
    };
    const Case cases[] = {
        {QUrl("https://example.com/a.jpg"), true},
        {QUrl("http://example.com/a.jpg"), true},
        {QUrl::fromLocalFile(stored), true},
        {QUrl::fromLocalFile("/etc/passwd"), false},
        {QUrl::fromLocalFile(services->files().root() + "/../cloud.sqlite"), false},
        {QUrl("ftp://example.com/a.jpg"), false},
        {std::nullopt, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QRVDataProviderManager::isPictureAddress(c.url), c.allowed)
            << (c.url ? c.url->toString().toStdString() : "none");
}

} // namespace
