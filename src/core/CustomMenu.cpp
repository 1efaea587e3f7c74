#include "core/Settings.h"

unsigned short CustomMenu1;
unsigned short CustomMenu2;
unsigned short CustomMenu3;
unsigned short CustomMenu4;
unsigned short CustomMenu5;
unsigned short CustomMenu6;
unsigned short CustomMenu7;
unsigned short CustomMenu8;
unsigned short CustomMenu9;
unsigned short CustomMenu10;

void Reset_CustomMenu() {
  CustomMenu1 = 54;   // force landing
  CustomMenu2 = 41;   // force free-flight restart
  CustomMenu3 = 55;   // reset the trip computer
  CustomMenu4 = 53;   // reset the odometer
  CustomMenu5 = 11;   // true wind
  CustomMenu6 = 49;   // wind rose
  CustomMenu7 = 35;   // use total energy
  CustomMenu8 = 33;   // lock the screen
  CustomMenu9 = 0;    // disabled
  CustomMenu10 = 0;
}
