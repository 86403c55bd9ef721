// The six panels of the wizard, fetched as one chunk while the wizard's start-up reads run.
export { DetailsStep } from './DetailsStep';
export { DocumentsStep } from './DocumentsStep';
export { LocationStep } from './LocationStep';
export { SummaryStep } from './SummaryStep';
export { TypeStep } from './TypeStep';
export { WelcomeStep } from './WelcomeStep';
