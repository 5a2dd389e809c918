#pragma once

// One pending or sounding note, from the block that triggers it to its note-off.
struct NoteInfo
{
    int note = 0;            // 0 to 127; -1 drops a new note merged into a sounding one
    int length = 0;          // samples from the start of the current block to the note-off
    bool slide = false;
    int sampleOffset = 0;    // note-on position within the block in which the note starts
    float velocity = 0.0f;   // 0 to 1
    int channel = 1;
    bool endPending = false;
    int pendingLength = 0;
    bool merged = false;
};

// What the lane engines of one block write and the handler turns into a note.
struct StepTuple
{
    bool trigger = false;
    double pitch = 0.0;
    double pitch2 = 0.0;
    float pitchProb = 0.0f;
    float velocity = 0.0f;
    float stepLength = 0.0f;
    int octave = 0;
    int transpose = 0;
    bool slide = false;
    int sampleOffset = 0;
    int ratchet = 0;
};
