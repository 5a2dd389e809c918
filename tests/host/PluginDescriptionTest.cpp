/*
 * Opens the built plug-in through the host fixture and compares what its description and its live
 * instance report with fixed values: identity, category, buses, MIDI, tail and programs. Each test
 * opens an instance of its own, so a change such as releasing resources doesn't carry over to the
 * next. The last test also builds the processor directly, to check its program before asking the
 * hosted one.
 */
#include "host/HostFixture.h"

#include "engine/PluginProcessor.h"

// What a host learns about the plug-in when it scans and opens the bundle.

TEST (PluginDescription, ScanFindsTamselVoroByOrvaneVersion102)
{
    host_test::HostedSeq seq;
    ASSERT_HOSTED (seq);

    const auto& d = seq.description();
    EXPECT_EQ (d.name, "Tamsel Voro");
    EXPECT_EQ (d.manufacturerName, "Orvane");
    EXPECT_EQ (d.version, "1.0.2");
    EXPECT_EQ (d.pluginFormatName, "VST3");
}

TEST (PluginDescription, CategoryIsInstrumentSynthSoHostsListItAsAnInstrument)
{
    host_test::HostedSeq seq;
    ASSERT_HOSTED (seq);

    // A VST3 category can join several words, as in "Instrument|Synth", so each word is looked for
    // on its own.
    const auto& d = seq.description();
    EXPECT_TRUE (d.category.contains ("Instrument")) << d.category;
    EXPECT_TRUE (d.category.contains ("Synth")) << d.category;
    EXPECT_TRUE (d.isInstrument);
}

TEST (PluginDescription, HasNoAudioInputAndOneStereoOutput)
{
    host_test::HostedSeq seq;
    ASSERT_HOSTED (seq);

    auto& p = seq.plugin();
    EXPECT_EQ (p.getTotalNumInputChannels(), 0);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
    // Must stop the test on failure, because the next line dereferences output bus 0.
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());

    // Input buses may exist as long as they carry no channels; with none at all the loop has
    // nothing to check.
    for (int i = 0; i < p.getBusCount (true); ++i)
        EXPECT_EQ (p.getChannelCountOfBus (true, i), 0) << "input bus " << i;

    EXPECT_EQ (seq.description().numInputChannels, 0);
    EXPECT_EQ (seq.description().numOutputChannels, 2);
}

TEST (PluginDescription, TakesMidiInAndSendsMidiOut)
{
    host_test::HostedSeq seq;
    ASSERT_HOSTED (seq);

    EXPECT_TRUE (seq.plugin().acceptsMidi());
    EXPECT_TRUE (seq.plugin().producesMidi());
}

TEST (PluginDescription, ReportsNoTail)
{
    host_test::HostedSeq seq;
    ASSERT_HOSTED (seq);

    EXPECT_EQ (seq.plugin().getTailLengthSeconds(), 0.0);
}

TEST (PluginDescription, AcceptsOnlyAStereoOutputWithoutAudioInput)
{
    host_test::HostedSeq seq;
    ASSERT_HOSTED (seq);

    auto& p = seq.plugin();
    // VST3 bus arrangements are negotiated while the plug-in is inactive, so this comes before the
    // layout queries.
    p.releaseResources();

    auto layout = p.getBusesLayout();
    layout.getChannelSet (false, 0) = juce::AudioChannelSet::stereo();
    EXPECT_TRUE (p.checkBusesLayoutSupported (layout));

    // Only the output changes between the two queries, so the refusal can be put down to mono.
    layout.getChannelSet (false, 0) = juce::AudioChannelSet::mono();
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout));
}

TEST (PluginDescription, EveryProgramAHostCanListHasAName)
{
    // The VST3 wrapper lists the processor's single program in its unit info, named by
    // getProgramName; JUCE's own host shows no program list for a single program.
    VeskSeqAudioProcessor processor;
    ASSERT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");

    host_test::HostedSeq seq;
    ASSERT_HOSTED (seq);
    auto& plugin = seq.plugin();
    for (int i = 0; i < plugin.getNumPrograms(); ++i)
        EXPECT_TRUE (plugin.getProgramName (i).isNotEmpty()) << "program " << i;
}
