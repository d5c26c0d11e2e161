// The ten bands' names: each forwards to the one implementation with its band
// number, so that the panel resource and the other editors find every band's
// procedure under its own name.
#include "EQ_Band_Editor.h"

#define EQ_DEFINE_PARAMETER_CALLBACK(n, m) \
    int EQ##n##_FT##m##_Parameter_CallBack(int, int control, int event, void *, int eventData1, int eventData2) \
    { \
        return iEQ_Band_Parameter_CallBack_Process(n, m, control, event, eventData1, eventData2); \
    }

#define EQ_DEFINE_BAND_PROCESSES(n) \
    void voidEQ##n##_Filter_Type_Parameters_Hide_Process(void) { voidEQ_Band_Filter_Type_Parameters_Hide_Process(n); } \
    void voidEQ##n##_Filter_Type_Parameter_Display_Process(uint32_t type) \
    { \
        voidEQ_Band_Filter_Type_Parameter_Display_Process(n, type); \
    } \
    void voidEQ##n##_Filter_Type_Parameters_Active_Process(uint32_t type) \
    { \
        voidEQ_Band_Filter_Type_Parameters_Active_Process(n, type); \
    } \
    void voidEQ##n##_Filter_Type_Parameters_Dimmed_Process(uint32_t type) \
    { \
        voidEQ_Band_Filter_Type_Parameters_Dimmed_Process(n, type); \
    } \
    void voidEQ##n##_Filter_Curve_Update_Process(void) { voidEQ_Band_Filter_Curve_Update_Process(n); } \
    void voidEQ##n##_Filter_Parameter_Control_Update_Process(void) \
    { \
        voidEQ_Band_Filter_Parameter_Control_Update_Process(n); \
    } \
    void voidEQ##n##_Filter_Type_ICO_Update_Process(uint32_t type) { voidEQ_Band_Filter_Type_ICO_Update_Process(n, type); } \
    int EQ##n##_Active_Button_CallBack(int, int, int event, void *, int, int) \
    { \
        return iEQ_Band_Active_Button_Process(n, event); \
    } \
    int EQ##n##_Filter_Type_CallBack(int, int, int event, void *, int, int) { return iEQ_Band_Filter_Type_Process(n, event); } \
    EQ_FILTER_TYPE_ENTRY_LIST(EQ_DEFINE_PARAMETER_CALLBACK, n)

EQ_BAND_LIST(EQ_DEFINE_BAND_PROCESSES)
