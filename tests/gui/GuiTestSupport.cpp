/*
 * Paints widgets without a window and turns the result into something a test can check. There are
 * two paths: paint and render rasterise into an image, which the pixel probes scan and savePng
 * writes out, while record runs the same painter on a RecordingContext, which appends a DrawOp per
 * fill or glyph to a Recording. The remaining helpers build mouse events, call handlers directly,
 * or post work to the message loop and pump until it has run. Those that pump need JUCE's message
 * loop running on the calling thread.
 */
#include "gui/GuiTestSupport.h"

#include <cstdlib>
#include <memory>

namespace gui_test
{
    ScopedBaseLookAndFeel::ScopedBaseLookAndFeel()
    {
        lookAndFeel->makeDefault();
    }

    ScopedBaseLookAndFeel::~ScopedBaseLookAndFeel()
    {
        // Runs before the lookAndFeel member lets go of its reference, so JUCE's default no longer
        // points at the shared object if this was its last user.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        // Follows the change of default, so that typefaces looked up by name under the old one are
        // not handed to whatever runs next.
        juce::Typeface::clearTypefaceCache();
    }

    //==============================================================================
    juce::Image paint (int width, int height, const std::function<void (juce::Graphics&)>& painter,
                       juce::Colour background)
    {
        // JUCE has no images of zero width or height, so a component without a size still gets a
        // valid one: 0 by 20 becomes 1 by 20. The last argument clears the pixels, which
        // notTransparent relies on to tell painted from untouched.
        juce::Image image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
        juce::Graphics g (image);
        if (! background.isTransparent())
            g.fillAll (background);
        painter (g);
        return image;
    }

    juce::Image render (juce::Component& component, juce::Colour background)
    {
        // The true makes JUCE ignore the component's own alpha; the alpha of its children still
        // applies.
        return paint (component.getWidth(), component.getHeight(),
                      [&] (juce::Graphics& g) { component.paintEntireComponent (g, true); }, background);
    }

    //==============================================================================
    juce::Colour pixel (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y);
    }

    int countPixels (const juce::Image& image, juce::Rectangle<int> area, const PixelTest& test)
    {
        // An area reaching past the image counts only the part inside: { -5, 0, 10, 10 } on a 20
        // by 20 image tests 50 pixels. An area wholly outside gives 0.
        const auto clipped = area.getIntersection (image.getBounds());
        int n = 0;
        for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
            for (int x = clipped.getX(); x < clipped.getRight(); ++x)
                if (test (image.getPixelAt (x, y)))
                    ++n;
        return n;
    }

    juce::Rectangle<int> boundsOfPixels (const juce::Image& image, const PixelTest& test)
    {
        // The empty rectangle doubles as "nothing found yet", so the first match replaces it and
        // later ones widen it. Matches at (7, 2) and (3, 4) give { 3, 2, 5, 3 }.
        juce::Rectangle<int> bounds;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (test (image.getPixelAt (x, y)))
                    bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                              : bounds.getUnion ({ x, y, 1, 1 });
        return bounds;
    }

    bool sameImage (const juce::Image& a, const juce::Image& b)
    {
        // Needed before the scan, which walks only a's size and would miss extra rows or columns
        // in b.
        if (a.getBounds() != b.getBounds())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }

    bool nearColour (juce::Colour a, juce::Colour b, int tolerance)
    {
        // The channels are promoted to int before subtracting, so the differences can be negative
        // without wrapping. The limit is inclusive and alpha counts like the rest: reds of 250 and
        // 252 are near at tolerance 2 but not at 1.
        return std::abs (a.getAlpha() - b.getAlpha()) <= tolerance
            && std::abs (a.getRed() - b.getRed()) <= tolerance
            && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
    }

    PixelTest near (juce::Colour target, int tolerance)
    {
        // Captures by value, so the returned test can outlive this call's arguments.
        return [=] (juce::Colour c) { return nearColour (c, target, tolerance); };
    }

    PixelTest notTransparent()
    {
        return [] (juce::Colour c) { return c.getAlpha() > 0; };
    }

    // The exact negation of near at the same tolerance: one channel beyond it is enough for a
    // pixel to differ.
    PixelTest differsFrom (juce::Colour background, int tolerance)
    {
        return [=] (juce::Colour c) { return ! nearColour (c, background, tolerance); };
    }

    //==============================================================================
    juce::File imageFolder()
    {
        if (const auto* dir = std::getenv ("TAMSEL_TEST_IMAGES"))
            return juce::File (juce::String::fromUTF8 (dir));

        return juce::File (TAMSEL_TEST_IMAGE_DIR);
    }

    static juce::String currentTestName()
    {
        // GoogleTest has no current test outside a running one, for example during suite set-up,
        // and returns null there.
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
            return juce::String (info->test_suite_name()) + "." + info->name();
        return "no-test";
    }

    juce::File savePng (const juce::Image& image, const juce::String& name)
    {
        const auto folder = imageFolder();
        folder.createDirectory();

        // Two images saved under the same name in one test share a path, so the later replaces the
        // earlier.
        const auto file = folder.getChildFile (juce::File::createLegalFileName (currentTestName() + "-" + name + ".png")
                                                   .replaceCharacter ('/', '_'));
        // A FileOutputStream on an existing file starts at its end, so without this a new PNG
        // would be appended to the last run's.
        file.deleteFile();

        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        if (out.openedOk())
            png.writeImageToStream (image, out);
        // Returned even when the stream could not be opened, so the path alone does not prove that
        // an image was written.
        return file;
    }

    // Copying a juce::Image shares its pixels, so anything drawn into the caller's image later
    // also appears in the saved PNG.
    ImageOnFailure::ImageOnFailure (const juce::Image& imageToKeep, juce::String imageName)
        : image (imageToKeep), name (std::move (imageName))
    {
    }

    ImageOnFailure::~ImageOnFailure()
    {
        // HasFailure covers the whole test so far, so an earlier, unrelated failure also saves
        // this image. Only the presence of the variable matters; a value of 0 keeps images too.
        if (image.isValid() && (::testing::Test::HasFailure() || std::getenv ("TAMSEL_KEEP_TEST_IMAGES") != nullptr))
        {
            const auto file = savePng (image, name);
            std::cerr << "  image: " << file.getFullPathName() << "\n";
        }
    }

    //==============================================================================
    juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods,
                                 int numberOfClicks)
    {
        const auto now = juce::Time::getCurrentTime();
        // The press position and time equal the event's own and the drag flag is false, so a
        // handler sees no movement since the press.
        return { juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now,
                 numberOfClicks, false };
    }

    // Calls the virtual handler directly, so mouse listeners added to the component hear nothing
    // and JUCE's own hover state does not change.
    void enter (juce::Component& c)  { c.mouseEnter (mouseEvent (c, c.getLocalBounds().getCentre().toFloat())); }
    void leave (juce::Component& c)  { c.mouseExit (mouseEvent (c, c.getLocalBounds().getCentre().toFloat())); }

    bool waitOutDelays (int delayMs)
    {
        // Shared with the callback, so a timer that fires after this function has returned still
        // writes to a live flag.
        auto ran = std::make_shared<bool> (false);
        juce::Timer::callAfterDelay (delayMs, [ran] { *ran = true; });
        return message_loop::pumpUntil ([ran] { return *ran; });
    }

    void deliverClick (juce::Button& button)
    {
        struct Delivered : juce::Button::Listener
        {
            void buttonClicked (juce::Button*) override  { done = true; }
            bool done = false;
        } delivered;

        // A click handler may delete the button. The pointer then turns null, which ends the wait
        // and skips removing the listener.
        juce::Component::SafePointer<juce::Button> safe (&button);
        // Read before the click, since the handler may disable or delete the button.
        const auto enabled = button.isEnabled();
        button.addListener (&delivered);
        button.triggerClick();

        // A disabled button never calls its listeners, so waiting on delivered would be in vain;
        // flushing lets the posted click be dropped.
        if (enabled)
            EXPECT_TRUE (message_loop::pumpUntil ([&] { return delivered.done || safe == nullptr; })) << button.getName();
        else
            message_loop::flush();

        // The listener lives on this stack frame, so a surviving button must forget it before the
        // function returns.
        if (safe != nullptr)
            safe->removeListener (&delivered);
    }

    //==============================================================================
    namespace
    {
        // Keeps a stack of states, each with a transform to image coordinates and a clip in the
        // current local ones. Fills go through add, which maps them to image coordinates; the clip
        // only answers queries and does not trim what is recorded.
        class RecordingContext : public juce::LowLevelGraphicsContext
        {
        public:
            RecordingContext (Recording& r, juce::Rectangle<int> clip) : recording (r)
            {
                // The bottom state is what state() relies on; restoreState never pops it.
                states.push_back ({});
                states.back().clip = clip;
            }

            bool isVectorDevice() const override                  { return false; }
            void setOrigin (juce::Point<int> o) override           { addTransform (juce::AffineTransform::translation (o)); }
            void addTransform (const juce::AffineTransform& t) override
            {
                auto& s = state();
                // The clip moves by the inverse because it is kept in local coordinates: after
                // setOrigin (10, 5), { 0, 0, 100, 50 } becomes { -10, -5, 100, 50 }. Fractions are
                // rounded outwards, so the clip never loses a partly covered pixel.
                s.clip = s.clip.toFloat().transformedBy (t.inverted()).getSmallestIntegerContainer();
                // The new transform applies first, then the outer ones, so nested origins add up.
                s.transform = t.followedBy (s.transform);
            }
            float getPhysicalPixelScaleFactor() override           { return 1.0f; }

            bool clipToRectangle (const juce::Rectangle<int>& r) override
            {
                state().clip = state().clip.getIntersection (r);
                return ! state().clip.isEmpty();
            }
            // Lists, paths and image masks clip to their bounding box, so the reported clip can be
            // larger than the true region.
            bool clipToRectangleList (const juce::RectangleList<int>& list) override  { return clipToRectangle (list.getBounds()); }
            // Excluded areas stay in the clip, so drawing there is still recorded.
            void excludeClipRectangle (const juce::Rectangle<int>&) override {}
            void clipToPath (const juce::Path& p, const juce::AffineTransform& t) override
            {
                clipToRectangle (p.getBoundsTransformed (t).getSmallestIntegerContainer());
            }
            void clipToImageAlpha (const juce::Image& image, const juce::AffineTransform& t) override
            {
                clipToRectangle (image.getBounds().toFloat().transformedBy (t).getSmallestIntegerContainer());
            }
            bool clipRegionIntersects (const juce::Rectangle<int>& r) override  { return state().clip.intersects (r); }
            juce::Rectangle<int> getClipBounds() const override               { return states.back().clip; }
            bool isClipEmpty() const override                                 { return states.back().clip.isEmpty(); }

            void saveState() override     { states.push_back (states.back()); }
            void restoreState() override  { if (states.size() > 1) states.pop_back(); }
            // The layer's opacity is not applied to the colours recorded inside it.
            void beginTransparencyLayer (float) override  { saveState(); }
            void endTransparencyLayer() override          { restoreState(); }

            void setFill (const juce::FillType& f) override                       { state().fill = f; }
            void setOpacity (float o) override                                    { state().fill.setOpacity (o); }
            void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}

            void fillRect (const juce::Rectangle<int>& r, bool) override  { fillRect (r.toFloat()); }
            void fillRect (const juce::Rectangle<float>& r) override
            {
                juce::Path p;
                p.addRectangle (r);
                add (DrawOp::Kind::rect, p, {});
            }
            // Records one operation per rectangle, so a list of three counts as three.
            void fillRectList (const juce::RectangleList<float>& list) override
            {
                for (const auto& r : list)
                    fillRect (r);
            }
            void fillPath (const juce::Path& p, const juce::AffineTransform& t) override  { add (DrawOp::Kind::path, p, t); }
            void drawImage (const juce::Image& image, const juce::AffineTransform& t) override
            {
                juce::Path p;
                p.addRectangle (image.getBounds().toFloat());
                // The operation holds the image's outline and the current fill colour, nothing of
                // its pixels.
                add (DrawOp::Kind::image, p, t);
            }
            void drawLine (const juce::Line<float>& line) override
            {
                juce::Path p;
                p.addLineSegment (line, 1.0f);
                add (DrawOp::Kind::path, p, {});
            }

            void setFont (const juce::Font& f) override  { state().font = f; }
            const juce::Font& getFont() override         { return state().font; }
            void drawGlyph (int glyph, const juce::AffineTransform& t) override
            {
                DrawOp op;
                op.kind = DrawOp::Kind::glyph;
                op.colour = colourOfFill();
                op.font = state().font;
                op.glyph = glyph;
                const auto full = t.followedBy (state().transform);
                op.origin = { full.getTranslationX(), full.getTranslationY() };
                // Zero-sized at the baseline start: the glyph's extent is not measured, and path
                // stays empty.
                op.bounds = juce::Rectangle<float> (op.origin, op.origin);
                recording.ops.push_back (op);
            }

        private:
            struct State
            {
                juce::AffineTransform transform;
                juce::Rectangle<int> clip;
                juce::FillType fill { juce::Colours::black };
                juce::Font font { 12.0f };
            };

            State& state()  { return states.back(); }

            // A solid fill keeps its opacity in the colour's alpha.
            juce::Colour colourOfFill() const  { return states.back().fill.colour; }

            void add (DrawOp::Kind kind, const juce::Path& p, const juce::AffineTransform& t)
            {
                DrawOp op;
                op.kind = kind;
                // For a gradient or tiled fill this is the fill's base colour, not one of the
                // gradient's.
                op.colour = colourOfFill();
                op.path = p;
                op.path.applyTransform (t.followedBy (state().transform));
                op.bounds = op.path.getBounds();
                recording.ops.push_back (op);
            }

            Recording& recording;
            std::vector<State> states;
        };
    }

    std::vector<DrawOp> Recording::where (const std::function<bool (const DrawOp&)>& test) const
    {
        std::vector<DrawOp> out;
        std::copy_if (ops.begin(), ops.end(), std::back_inserter (out), test);
        return out;
    }

    std::vector<DrawOp> Recording::ofKind (DrawOp::Kind kind) const
    {
        return where ([kind] (const DrawOp& op) { return op.kind == kind; });
    }

    std::vector<DrawOp> Recording::inColour (juce::Colour colour) const
    {
        // An exact match including alpha, so red at half opacity is not found by asking for opaque
        // red.
        return where ([colour] (const DrawOp& op) { return op.colour == colour; });
    }

    // Bounds of { 10, 10, 5, 5 } and { 20, 12, 10, 4 } give { 10, 10, 20, 6 }; an empty list gives
    // an empty rectangle.
    juce::Rectangle<float> Recording::unionOf (const std::vector<DrawOp>& ops)
    {
        juce::Rectangle<float> area;
        for (size_t i = 0; i < ops.size(); ++i)
            area = i == 0 ? ops[i].bounds : area.getUnion (ops[i].bounds);
        return area;
    }

    Recording record (const std::function<void (juce::Graphics&)>& painter, juce::Rectangle<int> clip)
    {
        // Declared before the context, which holds a reference to it and fills it while the
        // painter runs.
        Recording recording;
        RecordingContext context (recording, clip);
        juce::Graphics g (context);
        painter (g);
        return recording;
    }

    Recording record (juce::Component& component)
    {
        return record ([&] (juce::Graphics& g) { component.paintEntireComponent (g, true); },
                       component.getLocalBounds());
    }

    std::vector<int> glyphNumbers (const juce::Font& font, const juce::String& text)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        // JUCE fills both arrays together; the offsets are dropped because only the glyph numbers
        // are compared.
        font.getGlyphPositions (text, glyphs, offsets);
        return { glyphs.begin(), glyphs.end() };
    }
}
