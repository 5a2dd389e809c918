#pragma once

#include "engine/BlockClock.h"
#include "engine/CalcUtils.h"
#include "engine/NoteHandler.h"
#include "engine/NoteInfo.h"
#include "engine/RowEngineHandler.h"
#include "engine/ZyMainEngBase.h"
#include "engine/ZyMidiRecEngine.h"
#include "engine/ZySimdPhasor.h"
#include "engine/ZySwinger.h"
#include "model/GlobalData.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <vector>

// Renders the current pattern offline into a MIDI sequence: whole 4/4 bars at the last
// host tempo, with its own clock, lanes and note handling, so it never disturbs the live
// engine. Runs synchronously on the message thread.
class MidiFileGenerator : public ZyMainEngBase
{
public:
    // Only stores the reference: the processor builds the renderer before the model.
    explicit MidiFileGenerator (GlobalData& globalData);

    // Touches nothing of the model, which may already be gone. Removes the export folders
    // this renderer wrote into.
    ~MidiFileGenerator() override;

    void prepare (const juce::dsp::ProcessSpec&);
    void reset();

    // Renders bars bars; exportSeq holds the result when this returns.
    void generateMidiFile (int bars);

    const juce::MidiMessageSequence& getExportSequence() const { return recorder.exportSeq; }

    // Writes the rendered sequence as a standard MIDI file: one track, the track name
    // "Pattern Data" at time 0, 960 ticks per quarter note. An existing file is replaced
    // whole. Returns false, leaving no file, when the file could not be written in full.
    bool writeMidiFile (const juce::File& file) const;

    // This instance's export file: "file.mid" in a folder of its own under the temporary
    // folder, so two instances never overwrite each other's export.
    juce::File getExportFile() const;

    // The same file under another temporary folder.
    juce::File getExportFileIn (const juce::File& temporaryFolder) const;

    // Writes the export file under the temporary folder and keeps its folder until this
    // renderer goes: a drop target may read the file after the drag has ended, so it is
    // not removed before. File() when nothing was written.
    juce::File writeExportFile (const juce::File& temporaryFolder);

    // Removes the export folders written into, with their export files. A folder that
    // holds anything else stays.
    void removeExportFolders();

    static constexpr int ticksPerQuarterNote = 960;

    // Enough for every note a block can start plus slide ties; the export handler never
    // has to grow them mid-render.
    static constexpr size_t newNotesCapacity = 16;

    juce::HeapBlock<char> clockBlockData;
    juce::dsp::AudioBlock<float> clockBlock;
    std::vector<NoteInfo> newNotes;
    NoteHandler noteHandler;
    RowEngineHandler rowEngineHandler;
    ZySimdPhasor phasor;
    CalcUtils calcUtils;
    zy::zydsp::ZySwinger<float> swinger;
    BlockClock::Block blockClock;
    float swingPointMin = 0.51f;
    float swingPointMax = 1.49f;
    ZyMidiRecEngine recorder;
    GlobalData* globalData = nullptr;

private:
    const juce::String exportFolderName;
    juce::Array<juce::File> exportFolders;
    juce::MidiBuffer out;

    JUCE_DECLARE_NON_COPYABLE (MidiFileGenerator)
};
