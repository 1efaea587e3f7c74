// "EW MicroRecorder": the pressure altitude of $PGRMZ, and the task declared
// as text: the recorder hands out its declaration header, takes it back with
// the task's lines and confirms the upload.
#pragma once

#include "comm/Device.h"

bool ewMicroRecorderRegister();
bool EWMicroRecorderInstall(PDeviceDescriptor_t d);
bool EWMicroRecorderParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS);
bool EWMicroRecorderDeclare(PDeviceDescriptor_t d, const Declaration_t* decl, unsigned errBufferLen,
                            char* errBuffer);
