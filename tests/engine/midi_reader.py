#!/usr/bin/env python3
"""Reads a standard MIDI file with mido and prints what the export tests compare as JSON:
the file type, ticks per beat, the tempo, the track names and the note and controller
events of every track with absolute ticks."""

import json
import sys

import mido


def main(path):
    midi = mido.MidiFile(path)
    result = {
        "type": midi.type,
        "ticks_per_beat": midi.ticks_per_beat,
        "num_tracks": len(midi.tracks),
        "tempo": None,
        "track_names": [],
        "events": [],
    }

    for track_index, track in enumerate(midi.tracks):
        tick = 0
        for msg in track:
            tick += msg.time
            if msg.type == "set_tempo" and result["tempo"] is None:
                result["tempo"] = msg.tempo
            elif msg.type == "track_name":
                result["track_names"].append(msg.name)
            elif msg.type in ("note_on", "note_off"):
                result["events"].append({"track": track_index, "tick": tick, "type": msg.type,
                                         "channel": msg.channel, "note": msg.note,
                                         "velocity": msg.velocity})
            elif msg.type == "control_change":
                result["events"].append({"track": track_index, "tick": tick, "type": msg.type,
                                         "channel": msg.channel, "control": msg.control,
                                         "value": msg.value})

    print(json.dumps(result))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: midi_reader.py FILE")
    main(sys.argv[1])
