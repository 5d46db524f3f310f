/*
 * Exercises the platform services through their static entry points: opening addresses by origin,
 * making screens and nibs from registered names, the pasteboard and haptics, image decoding with
 * its kept pictures and tints, application state notifications, review requests and the audio
 * setting, timers, the manual clock and the display link. Several services keep recorded state for
 * the whole process, so a test clears it before counting. TestHome collects the log lines, and the
 * tests count them to check that each refusal or miss is reported. While a ManualClock exists,
 * timers and the display link run only when it is advanced.
 */
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/AudioSession.h"
#include "Platform/UI/DisplayLink.h"
#include "Platform/UI/Haptics.h"
#include "Platform/UI/Image.h"
#include "Platform/Foundation/ManualClock.h"
#include "Platform/UI/Nib.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/StoreReview.h"
#include "Platform/UI/Storyboard.h"
#include "Platform/UI/Timer.h"
#include "Platform/UI/UrlOpener.h"
#include "UiTestSupport.h"

#include <QBuffer>
#include <QPainter>

using namespace platform::ui;
using platform::ManualClock;

namespace {

// An empty screen class with Q_OBJECT, so its meta object reports the class name that Storyboard
// and Nib look it up by; the moc include at the end supplies that meta code.
class SignListScreen : public ViewController {
    Q_OBJECT
};

TEST(UrlOpener, DataAddressesOpenOnlyOnTheWeb) {
    TestHome home;
    using O = UrlOpener::Origin;
    // opens is the expected answer of canOpen; open is expected to return true only when opens
    // holds and neither flag below is set.
    struct Case {
        const char* url;
        O origin;
        bool opens;
        bool phoneAppOnly = false; // allowed, but a desktop has no application for it
        bool needsWindow = false;  // the platform's own page, and no window to show it in here
    };
    // The same address can get a different answer by origin: tel: is refused from Data but allowed
    // from Program, javascript: is refused from both, and app-settings: is allowed only from
    // Program.
    const Case cases[] = {
        {"https://example.com/luat", O::Data, true},
        {"http://example.com", O::Data, true},
        {"HTTPS://EXAMPLE.COM", O::Data, true},
        {"tel:0901234567", O::Data, false},
        {"tel:0901234567", O::Program, true},
        {"mailto:hotro@example.com", O::Program, true},
        {"itms-apps://itunes.apple.com/app/id123", O::Program, true, true},
        {"fb://profile/123", O::Program, true, true},
        {"javascript:alert(1)", O::Data, false},
        {"javascript:alert(1)", O::Program, false},
        {"file:///etc/passwd", O::Program, false},
        {"app-settings:", O::Data, false},
        {"app-settings:", O::Program, true, false, true},
        {"https:no-host", O::Data, false},
        {"", O::Data, false},
    };
    // The list of opened addresses is shared by the whole process, so it is emptied here to hold
    // only this loop's addresses.
    UrlOpener::clearOpenedUrls();
    QList<QUrl> expected;
    for (const Case& c : cases) {
        const QUrl url(QString::fromLatin1(c.url));
        EXPECT_EQ(UrlOpener::canOpen(url, c.origin), c.opens) << c.url;
        // itms-apps from Program passes canOpen but open returns false because of phoneAppOnly;
        // app-settings from Program returns false because of needsWindow.
        EXPECT_EQ(UrlOpener::open(url, c.origin), c.opens && !c.phoneAppOnly && !c.needsWindow) << c.url;
        // An address with needsWindow still counts as reaching the opener even though open
        // returned false, while a phone-app-only address does not.
        if (c.opens && !c.phoneAppOnly)
            expected.append(url);
    }
    // Only allowed addresses reached the opener; every refusal was logged.
    EXPECT_EQ(UrlOpener::openedUrls(), expected);
    // 15 cases, of which 6 reach the opener, leave 9 log lines: one for each refused address, the
    // two phone-app-only ones included.
    EXPECT_EQ(home.logLines().size(), int(std::size(cases)) - expected.size());
}

TEST(Storyboard, ScreensAreMadeByIdentifierAndUnknownOnesMakeNothing) {
    TestHome home;
    // The registered class is found by the storyboard name first and then by its class name as the
    // identifier.
    Storyboard::registerScreen<SignListScreen>("sign");
    std::unique_ptr<ViewController> made =
        Storyboard::named("sign").instantiateViewController("SignListScreen");
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->metaObject()->className(), "SignListScreen");
    // An unknown storyboard name and an unknown identifier each give null rather than a default
    // screen.
    EXPECT_EQ(Storyboard::named("tip").instantiateViewController("SignListScreen"), nullptr);
    EXPECT_EQ(Storyboard::named("sign").instantiateViewController("Missing"), nullptr);

    Nib::registerNib<SignListScreen>();
    EXPECT_NE(qobject_cast<SignListScreen*>(Nib::instantiate("SignListScreen").get()), nullptr);
    EXPECT_EQ(Nib::instantiate("NoSuchNib"), nullptr);
    // Three log lines, one for each miss: the unknown storyboard, the unknown identifier and the
    // unknown nib.
    EXPECT_EQ(home.logLines().size(), 3);
}

// The pasteboard round-trips non-ASCII text, and haptics keeps every impact in order, repeats
// included.
TEST(SystemServices, PasteboardAndHaptics) {
    Pasteboard::setString("Thiết bị: iPhone");
    EXPECT_EQ(Pasteboard::string(), "Thiết bị: iPhone");
    Haptics::clearRecorded();
    Haptics::impact(Haptics::Impact::Light);
    Haptics::impact(Haptics::Impact::Light);
    EXPECT_EQ(Haptics::recordedImpacts(),
              QList<Haptics::Impact>({Haptics::Impact::Light, Haptics::Impact::Light}));
}

TEST(Image, BytesDecodeAndMissingImagesAreNull) {
    TestHome home;
    QImage source(8, 4, QImage::Format_ARGB32);
    source.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    source.save(&buffer, "PNG");
    // At scale 2 the device-independent size is the pixel size halved.
    const QPixmap twice = Image::fromData(png, 2);
    EXPECT_EQ(twice.deviceIndependentSize(), QSizeF(4, 2)); // 8 x 4 pixels at scale 2 are 4 x 2 points
    EXPECT_TRUE(Image::fromData("not an image").isNull());
    // The source is opaque red, so after tinting its pixel (1, 1) takes the tint colour.
    EXPECT_EQ(Image::tinted(twice, Qt::blue).toImage().pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_TRUE(Image::named("icon_never_shipped").isNull());
    // Asking twice for the same missing name must log only one line, as checked next.
    EXPECT_TRUE(Image::named("icon_never_shipped").isNull());
    EXPECT_EQ(home.logLines().size(), 1); // reported once
}

// Decoded and tinted pictures are kept between frames: each is kept by all that makes it what it is.
TEST(Image, KeptPicturesFollowTheirBytesScaleAndColour) {
    // Pictures of one size, partly drawn in a colour, the rest clear.
    const auto png = [](QColor colour, QRect drawn) {
        // Fills the whole picture transparent and then draws only the given rectangle, so a tint
        // can be checked on both drawn and clear pixels.
        QImage source(8, 4, QImage::Format_ARGB32);
        source.fill(Qt::transparent);
        QPainter(&source).fillRect(drawn, colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        source.save(&buffer, "PNG");
        return bytes;
    };
    const QByteArray redBytes = png(Qt::red, {0, 0, 8, 4});
    const QByteArray blueBytes = png(Qt::blue, {0, 0, 8, 4}); // as long as the red one
    EXPECT_EQ(Image::fromData(redBytes).toImage().pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(Image::fromData(blueBytes).toImage().pixelColor(1, 1), QColor(Qt::blue));
    // The scale is part of what identifies a kept picture: the same bytes at scales 2 and 1 give
    // two pictures with different ratios.
    EXPECT_EQ(Image::fromData(redBytes, 2).devicePixelRatio(), 2);
    EXPECT_EQ(Image::fromData(redBytes).devicePixelRatio(), 1);
    // Drawing on a picture handed out changes no other.
    QPixmap drawnOn = Image::fromData(redBytes);
    drawnOn.fill(Qt::green);
    EXPECT_EQ(Image::fromData(redBytes).toImage().pixelColor(1, 1), QColor(Qt::red));

    // Both pictures are the same size and colour and differ only in which half is drawn, so a tint
    // kept for one must not be given for the other.
    const QPixmap left = Image::fromData(png(Qt::red, {0, 0, 4, 4}));
    const QPixmap right = Image::fromData(png(Qt::red, {4, 0, 4, 4}));
    // A picture tinted, then drawn on: its tint shows what it holds now.
    QPixmap grown = left.copy();
    // Tinting before the right half is drawn keeps x = 6 clear; the tint requested again after the
    // drawing must show the new content.
    EXPECT_EQ(Image::tinted(grown, Qt::blue).toImage().pixelColor(6, 1).alpha(), 0);
    QPainter(&grown).fillRect(4, 0, 4, 4, Qt::red);
    const struct {
        QPixmap picture;
        QColor colour;
        QPoint drawn;
        QPoint clear;
    } tints[] = {
        {left, Qt::blue, {1, 1}, {6, 1}},
        {left, Qt::green, {1, 1}, {6, 1}},
        {right, Qt::blue, {6, 1}, {1, 1}},
        {grown, Qt::blue, {6, 1}, {}},
    };
    for (const auto& t : tints) {
        const QImage tinted = Image::tinted(t.picture, t.colour).toImage();
        EXPECT_EQ(tinted.pixelColor(t.drawn), t.colour) << qPrintable(t.colour.name());
        // QPoint{} is a null point, so the clear check is skipped for the grown picture, which has
        // no clear pixel; a clear point at (0, 0) would be skipped the same way.
        if (!t.clear.isNull())
            EXPECT_EQ(tinted.pixelColor(t.clear).alpha(), 0) << qPrintable(t.colour.name());
    }
}

// The last pictures decoded are kept, so a page drawn again or a row scrolled back shows its picture without
// decoding it; those of a browse through the sign lists are let go, or they weigh on every screen after it.
TEST(Image, RecentPicturesAreKeptAndABrowsesPicturesLetGo) {
    // A sign row's picture: 200 x 200 pixels at scale 2, one colour a sign.
    const auto sign = [](int n) {
        QImage source(200, 200, QImage::Format_ARGB32);
        // Each n gives a different colour and so different bytes, which makes every sign a
        // separate picture to keep.
        source.fill(QColor(n, 255 - n, 128));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        source.save(&buffer, "PNG");
        return bytes;
    };
    const QPixmap first = Image::fromData(sign(0), 2);
    // The same bytes at the same scale return the kept pixmap, so the cache keys match.
    EXPECT_EQ(Image::fromData(sign(0), 2).cacheKey(), first.cacheKey()); // not decoded again
    QPixmap last;
    // Sixty more distinct pictures follow the first one.
    for (int n = 1; n <= 60; ++n) // the signs of the sample's lists
        last = Image::fromData(sign(n), 2);
    // The most recent picture is still the kept one.
    EXPECT_EQ(Image::fromData(sign(60), 2).cacheKey(), last.cacheKey());
    // No other copy shares the first picture's data any more, so it is no longer kept.
    EXPECT_TRUE(first.isDetached()); // held by its holder alone
}

TEST(Image, RedrawnAtAScaleAndEncodedAsJpeg) {
    QPixmap source(40, 20);
    source.fill(Qt::blue);
    // 10 x 5 points at scale 3 give 30 x 15 pixels.
    const QPixmap small = Image::redrawn(source, QSizeF(10, 5), 3);
    EXPECT_EQ(small.size(), QSize(30, 15));
    EXPECT_EQ(small.deviceIndependentSize(), QSizeF(10, 5));
    const QByteArray good = Image::jpegData(source, 0.7);
    // At the lower quality the same picture encodes to fewer bytes.
    const QByteArray poor = Image::jpegData(source, 0.1);
    ASSERT_TRUE(good.startsWith("\xFF\xD8")); // a JPEG
    EXPECT_LT(poor.size(), good.size());
    EXPECT_EQ(Image::fromData(good).size(), QSize(40, 20));
    // A null pixmap gives empty JPEG data and a null redrawn picture, not an error.
    EXPECT_TRUE(Image::jpegData(QPixmap(), 0.7).isEmpty());
    EXPECT_TRUE(Image::redrawn(QPixmap(), QSizeF(10, 5), 3).isNull());
}

TEST(SystemServices, ApplicationStatePostsThePhonesNotifications) {
    QCoreApplication::processEvents(); // the state the desktop reported at start has arrived
    QStringList heard;
    std::vector<platform::NotificationCenter::Token> tokens;
    // mid(13) drops the first 13 characters of each name, leaving the short forms compared below.
    for (const QString& name :
         {Application::DidBecomeActiveNotification, Application::WillResignActiveNotification,
          Application::DidEnterBackgroundNotification, Application::WillEnterForegroundNotification})
        tokens.push_back(platform::NotificationCenter::defaultCenter().addObserver(
            name, nullptr, [&](const platform::Notification& n) { heard.append(n.name.mid(13)); }));
    // Starting from Inactive gives the sequence a known first state; anything this change posted
    // is cleared next.
    Application::changeState(Application::State::Inactive);
    heard.clear();
    using S = Application::State;
    // Traced: Inactive to Active posts DidBecomeActive; Active to Background posts
    // WillResignActive then DidEnterBackground; Background to Active posts WillEnterForeground
    // then DidBecomeActive; Active to Inactive posts WillResignActive; Inactive to Inactive posts
    // nothing; then DidEnterBackground, then WillEnterForeground.
    for (S s : {S::Active, S::Background, S::Active, S::Inactive, S::Inactive, S::Background, S::Inactive})
        Application::changeState(s);
    EXPECT_EQ(heard, QStringList({"DidBecomeActiveNotification", "WillResignActiveNotification",
                                  "DidEnterBackgroundNotification", "WillEnterForegroundNotification",
                                  "DidBecomeActiveNotification", "WillResignActiveNotification",
                                  "DidEnterBackgroundNotification", "WillEnterForegroundNotification"}));
    EXPECT_EQ(Application::state(), S::Inactive);
}

TEST(SystemServices, ReviewRequestsAndTheAudioSettingAreKept) {
    StoreReview::clearRecorded();
    // Each call is counted, so two calls give 2.
    StoreReview::requestReview();
    StoreReview::requestReview();
    EXPECT_EQ(StoreReview::requestCount(), 2);
    AudioSession::setCategory(AudioSession::Category::Playback, AudioSession::Mode::MoviePlayback, true);
    EXPECT_EQ(AudioSession::setting().category, AudioSession::Category::Playback);
    EXPECT_EQ(AudioSession::setting().mode, AudioSession::Mode::MoviePlayback);
    EXPECT_TRUE(AudioSession::setting().mixesWithOthers);
}

TEST(SystemServices, TimersHoldTheirContextWeakly) {
    ManualClock clock;
    int fired = 0;
    auto kept = std::make_unique<QObject>();
    auto gone = std::make_unique<QObject>();
    // Both timers fall due at 0.05; the one whose context is destroyed first must not run, so
    // fired ends at 1 rather than 11.
    Timer::singleShot(0.05, kept.get(), [&] { fired += 1; });
    Timer::singleShot(0.05, gone.get(), [&] { fired += 10; });
    gone.reset();
    clock.advance(0.049);
    EXPECT_EQ(fired, 0);
    // Together with the earlier 0.049 this reaches 0.05 exactly, and the wait fires at its due
    // time.
    clock.advance(0.001);
    EXPECT_EQ(fired, 1);

    Timer repeating;
    int ticks = 0;
    // A repeating timer at 0.01 over 0.08 ticks 8 times; once invalidated, a further 0.04 adds
    // none.
    repeating.start(0.01, true, [&] { ++ticks; });
    clock.advance(0.08);
    EXPECT_EQ(ticks, 8);
    EXPECT_TRUE(repeating.isValid());
    repeating.invalidate();
    EXPECT_FALSE(repeating.isValid());
    clock.advance(0.04);
    EXPECT_EQ(ticks, 8);
}

// A test's clock calls what falls due in the order of the times, each at its own time, including waits made
// by an earlier call, and forgets what is still pending when it goes.
TEST(SystemServices, AManualClockCallsWhatFallsDueInTimeOrder) {
    auto clock = std::make_unique<ManualClock>();
    const double start = clock->now();
    QStringList calls;
    const auto note = [&](const QString& name) {
        calls << QString("%1@%2").arg(name).arg(qRound((clock->now() - start) * 1000));
    };
    // Traced: early runs at 100 ms and starts itself again for 50 ms, giving again at 150; every
    // at 200 invalidates cancelled, which was due at 250 and never runs; late runs at 300 and
    // every again at 400; the advance ends at 450.
    Timer late, early, every, cancelled;
    late.start(0.3, false, [&] { note("late"); });
    every.start(0.2, true, [&] {
        note("every");
        cancelled.invalidate();
    });
    cancelled.start(0.25, false, [&] { note("cancelled"); });
    early.start(0.1, false, [&] {
        note("early");
        early.start(0.05, false, [&] { note("again"); });
    });
    clock->advance(0.45);
    EXPECT_EQ(calls, QStringList({"early@100", "again@150", "every@200", "late@300", "every@400"}));
    EXPECT_EQ(qRound((clock->now() - start) * 1000), 450);
    EXPECT_TRUE(every.isValid());
    // A single-shot timer is invalid once it has fired, while the repeating one stays valid.
    EXPECT_FALSE(late.isValid());

    // Destroying the clock drops its pending waits, so the repeating timer becomes invalid.
    clock.reset();
    EXPECT_FALSE(every.isValid());
    // Back on the system clock, a wait runs on the main loop.
    bool fired = false;
    Timer soon;
    // Even a zero delay stays pending until the main loop runs it, so the timer is valid until
    // qWaitFor spins the loop.
    soon.start(0, false, [&] { fired = true; });
    EXPECT_TRUE(soon.isValid());
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired; }));
    EXPECT_FALSE(soon.isValid());
}

TEST(SystemServices, DisplayLinkTicksEveryFrameUntilInvalidated) {
    ManualClock clock;
    std::vector<double> frames;
    DisplayLink link([&](double t) { frames.push_back(t); });
    const double start = clock.now();
    link.start();
    EXPECT_TRUE(link.isRunning());
    // At 16 ms a frame, 0.15 seconds hold 9 frames; after the link is invalidated, 0.05 seconds
    // more add none.
    clock.advance(0.15);
    link.invalidate();
    EXPECT_FALSE(link.isRunning());
    clock.advance(0.05);
    ASSERT_EQ(frames.size(), 9u);
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_NEAR(frames[i] - start, 0.016 * double(i + 1), 1e-9) << i;
    // timestamp is the time passed to the latest frame.
    EXPECT_EQ(link.timestamp(), frames.back());
}

} // namespace

#include "PlatformServicesTest.moc"
