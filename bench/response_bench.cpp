// Cost of the frequency-response curves: one generator call, and the full
// recompute and redraw of the thirteen curves of EQ_Graph, which runs on every
// slider position while the user drags. It has to fit many times into a 16 ms frame.
#include "Crossover_Response.h"
#include "Device_Store.h"
#include "EQ_Band_Response.h"
#include "Response_Curves.h"
#include "VX46R_Main.h"
#include "VX46R_uir.h"
#include "userint.h"

#include <benchmark/benchmark.h>


namespace {

double Row[Freq_Response_Point_Count];

void BM_Parametric_Generator(benchmark::State &state)
{
    double fc = 640.0;
    for (auto _ : state) {
        voidParametric_Filter_Freq_Response_Y_Axis_Data_Generate(6.0, fc, 1.41, -3.0, Row);
        benchmark::DoNotOptimize(Row);
        fc = fc < 19000.0 ? fc * 1.01 : 20.0;   // a drag moves fc every call
    }
}
BENCHMARK(BM_Parametric_Generator);

// The steepest crossover: two sections, each counted twice.
void BM_Linkwitz_Riley_48dB_Generator(benchmark::State &state)
{
    double fc = 640.0;
    for (auto _ : state) {
        voidLinkwitz_Riley_48dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(fc, Row);
        benchmark::DoNotOptimize(Row);
        fc = fc < 19000.0 ? fc * 1.01 : 20.0;
    }
}
BENCHMARK(BM_Linkwitz_Riley_48dB_Generator);

// Every block of slot 0 switched on with a designed type: the worst case.
void recompute_all_rows(double shift)
{
    const uint32_t s = Current_Device_Index;
    voidLinkwitz_Riley_48dB_LC_Filter_Freq_Response_Y_Axis_Data_Generate(40.0 + shift, LC_Filter_Freq_Response_Y_Axis_Data[s]);
    voidParametric_Filter_Freq_Response_Y_Axis_Data_Generate(6.0, 60.0 + shift, 1.41, 0.0, EQ1_Filter_Freq_Response_Y_Axis_Data[s]);
    voidPeaking_Filter_Freq_Response_Y_Axis_Data_Generate(-4.0, 170.0, 2.0, 0.0, EQ2_Filter_Freq_Response_Y_Axis_Data[s]);
    voidLow_Shelf_Filter_Freq_Response_Y_Axis_Data_Generate(3.0, 370.0, 1.0, 0.0, EQ3_Filter_Freq_Response_Y_Axis_Data[s]);
    voidHigh_Shelf_Filter_Freq_Response_Y_Axis_Data_Generate(-3.0, 600.0, 1.0, 0.0, EQ4_Filter_Freq_Response_Y_Axis_Data[s]);
    voidGeneral_BP_Filter_Freq_Response_Y_Axis_Data_Generate(1000.0, 1.0, 0.0, EQ5_Filter_Freq_Response_Y_Axis_Data[s]);
    voidChebyShev_2nd_Order_LP_Filter_Freq_Response_Y_Axis_Data_Generate(3000.0, 1.0, 0.0, EQ6_Filter_Freq_Response_Y_Axis_Data[s]);
    voidTone_Control_Filter_Freq_Response_Y_Axis_Data_Generate(500.0, 3.0, 5000.0, -3.0, EQ7_Filter_Freq_Response_Y_Axis_Data[s]);
    voidNotch_Filter_Freq_Response_Y_Axis_Data_Generate(12000.0, 1.41, 0.0, EQ8_Filter_Freq_Response_Y_Axis_Data[s]);
    voidGeneral_BS_Filter_Freq_Response_Y_Axis_Data_Generate(14000.0, 1.41, 0.0, EQ9_Filter_Freq_Response_Y_Axis_Data[s]);
    voidIIR_Coefficient_Filter_Freq_Response_Y_Axis_Data_Generate(1.0, -0.5, 0.1, -0.3, 0.05, EQ10_Filter_Freq_Response_Y_Axis_Data[s]);
    voidLinkwitz_Riley_48dB_HC_Filter_Freq_Response_Y_Axis_Data_Generate(15000.0, HC_Filter_Freq_Response_Y_Axis_Data[s]);
}

void switch_every_block_on()
{
    const uint32_t s = Current_Device_Index;
    LC_HC_Filter_Parameter_Table[s].LC_Filter_State = 0;
    LC_HC_Filter_Parameter_Table[s].HC_Filter_State = 0;
    for (int b = 0; b < int(EQ_Band_Count); ++b)
        EQ_Band_Parameter_Table[b][s].EQ_Band_State = 0;
}

void BM_Recompute_Twelve_Rows_And_Total(benchmark::State &state)
{
    switch_every_block_on();
    double shift = 0.0;
    for (auto _ : state) {
        recompute_all_rows(shift);
        voidTotal_EQ_Filter_Freq_Response_Y_Axis_Data_Sum(Current_Device_Index);
        benchmark::DoNotOptimize(Total_EQ_Filter_Freq_Response_Y_Axis_Data[Current_Device_Index]);
        shift = shift < 10.0 ? shift + 0.1 : 0.0;
    }
}
BENCHMARK(BM_Recompute_Twelve_Rows_And_Total);

// What the application does for one drag event when everything is on: twelve rows
// recomputed and replotted, then the total. The graph's painting follows later,
// in the event loop.
void BM_Recompute_And_Replot_Thirteen_Curves(benchmark::State &state)
{
    if (System_Main_Panel_Handle <= 0) {
        vx46r::resource::register_callbacks();
        System_Main_Panel_Handle = LoadPanel(0, "VX46R.uir", System_Main_Panel);
    }
    if (System_Main_Panel_Handle <= 0) {
        state.SkipWithError("VX46R.uir did not load");
        return;
    }
    switch_every_block_on();
    double shift = 0.0;
    for (auto _ : state) {
        recompute_all_rows(shift);
        for (int block = 0; block < EQ_Graph_Block_Count; ++block)
            voidEQ_Graph_Block_Curve_Replot_Process(block, 1000.0, 0.0);
        voidTotal_EQ_Filter_Freq_Response_Curve_Display();
        shift = shift < 10.0 ? shift + 0.1 : 0.0;
    }
    DeleteGraphPlot(System_Main_Panel_Handle, EQ_Graph, -1, VAL_IMMEDIATE_DRAW);
}
BENCHMARK(BM_Recompute_And_Replot_Thirteen_Curves);

}  // namespace
