#pragma once
// The school's sound folder as the tool first writes it: the sound table
// and recordings synthesised here (rising chimes for a right answer, a
// falling buzz for a wrong one, fanfares for records and passes), which a
// school may replace with recordings of its own.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The lines of the sound table ("新音ファイル.txt"): each cue, its
// recordings, then "*".
QStringList soundTableLines();

// Every recording the table names, and those the drill program plays by
// their own name: file name -> WAV bytes (PCM, 16 bit, mono).
QList<std::pair<QString, QByteArray>> cueRecordings();
// Their file names alone, in the same order.
QStringList cueRecordingNames();
