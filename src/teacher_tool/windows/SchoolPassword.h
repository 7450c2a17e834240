#pragma once
// The school's data-change password, asked before the tool acts on a
// school's data: when it opens on this computer's school, when it joins
// another, and before a new school is written over an existing one.

#include "teacher_tool/school/SchoolSetup.h"
#include "teacher_tool/windows/TeacherContext.h"

class QWidget;

// Asks for the password of `school`; a wrong one is told. True when the
// teacher gave it.
bool askSchoolPassword(TeacherContext& context, QWidget* parent, const SchoolIdentity& school);
